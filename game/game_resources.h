// CGameResources: the art and sounds of the game screen, loaded once at
// start-up and shared by the board, its controller, the particle manager and
// the hints. The object is itself the game font (built from "mui/font.tga").
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/core/owned.h"
#include "game/hint_record.h"
#include "game/rules/board_sounds.h"
#include "graphics/font.h"
#include "graphics/sequence_sprite.h"
#include "graphics/sheet_sprite.h"
#include "graphics/texture.h"

class CResourcePack;
class CSoundManager;

class CGameResources : public CFont {
public:
    static constexpr int kBallSpriteCount = 3;

    // The interface buttons' sound; the board's are the BoardSound numbers.
    static constexpr int kSoundButton = 1001;

    struct SoundFile {
        int number;
        const char* fileName;
    };
    static const std::array<SoundFile, 10> kSoundFiles;

    explicit CGameResources(CResourcePack* pack);
    ~CGameResources() override;
    CGameResources(const CGameResources&) = delete;
    CGameResources& operator=(const CGameResources&) = delete;

    // Every loading step in order; a missing file leaves whatever the texture,
    // sprite or sound layer makes of it and loading goes on. Sounds are
    // registered with the given manager (none: no sounds).
    void load(CSoundManager* sounds);

    CTexture* fontTexture() const { return m_fontTexture.get(); }
    CSheetSprite* ballSprite(int i) const;
    CTexture* statisticsPanel() const { return m_statPanel.get(); }
    CTexture* background() const { return m_background.get(); }
    CTexture* smallBackground() const { return m_smallBackground.get(); }
    CSheetSprite* insects() const { return m_insects.get(); }
    CSheetSprite* cellBack() const { return m_cellBack.get(); }
    CSheetSprite* cellBackSmall() const { return m_cellBackSmall.get(); }
    CSheetSprite* pathPoint() const { return m_pathPoint.get(); }
    CSequenceSprite* demonstration(int i) const { return i == 0 ? m_demo1.get() : i == 1 ? m_demo2.get() : nullptr; }
    CSheetSprite* particles() const { return m_particles.get(); }
    CSheetSprite* block() const { return m_block.get(); }
    CTexture* mainMenuButton() const { return m_mainMenuButton.get(); }
    CTexture* undoButton() const { return m_undoButton.get(); }
    CTexture* dynamite() const { return m_dynamite.get(); }
    CTexture* dynamiteGray() const { return m_dynamiteGray.get(); }
    const std::vector<CHintRecord>& hints() const { return m_hints; }
    const CHintRecord* hint(int index) const;

private:
    void loadFont();
    void loadSprites();
    void loadDemonstrations();
    void loadHintPictures();
    void registerSounds(CSoundManager* sounds);
    std::unique_ptr<CTexture> texture(const char* name, bool mipmapped) const;
    std::unique_ptr<CSheetSprite> sprite(const char* name) const;

    CResourcePack* m_pack;
    std::unique_ptr<CTexture> m_fontTexture;
    std::array<std::unique_ptr<CSheetSprite>, kBallSpriteCount> m_ballSprites;
    std::unique_ptr<CTexture> m_statPanel;
    std::unique_ptr<CTexture> m_background;
    std::unique_ptr<CTexture> m_smallBackground;
    std::unique_ptr<CSheetSprite> m_insects;
    std::unique_ptr<CSheetSprite> m_cellBack;
    std::unique_ptr<CSheetSprite> m_cellBackSmall;
    std::unique_ptr<CSheetSprite> m_pathPoint;
    std::unique_ptr<CSequenceSprite> m_demo1;
    std::unique_ptr<CSequenceSprite> m_demo2;
    std::unique_ptr<CSheetSprite> m_particles;
    std::unique_ptr<CSheetSprite> m_block;
    std::unique_ptr<CTexture> m_mainMenuButton;
    std::unique_ptr<CTexture> m_undoButton;
    std::unique_ptr<CTexture> m_dynamite;
    std::unique_ptr<CTexture> m_dynamiteGray;
    std::vector<CHintRecord> m_hints;
};

// The program's one set, held by its owner as a CProgramGameResources from
// the end of the splash picture to shutdown; gameResources() is null outside
// that span.
CObjectSlot<CGameResources>& gameResourcesSlot();
using CProgramGameResources = COwned<CGameResources, gameResourcesSlot>;
CGameResources* gameResources();
