/*
 * Loads the game screen's font, pictures, sprites, hints and sounds in one pass and then hands
 * them out as borrowed pointers. The constructor only stores the pack, so the getters give null or
 * empty results until load has run. The steps in load depend on their order in places: the hint
 * records must be there before their pictures. The object owns what it loads, except the sounds,
 * which go to the manager passed in.
 */
#include "game/game_resources.h"

#include <cstdio>

#include "files/resource_pack.h"
#include "sound/sound_manager.h"

namespace {

// About 67 ms for each picture of a demonstration.
constexpr float kDemonstrationFps = 15.0f;

}  // namespace

// The size is part of the type, here and in the header, so a new sound needs both changed. Raising
// the size without adding a row would leave an entry with number 0 and a null file name, which
// registerSounds would still pass on.
const std::array<CGameResources::SoundFile, 10> CGameResources::kSoundFiles = {{
    {kSoundBreak, "wav/glassbreaks.wav"},
    {kSoundPop, "wav/pop.wav"},
    {kSoundAppear, "wav/waterdrop2.wav"},
    {kSoundBonk, "wav/bonk.wav"},
    {kSoundBowl, "wav/bowl.wav"},
    {kSoundShot, "wav/shot.wav"},
    {kSoundSelect, "wav/select.wav"},
    {kSoundUnselect, "wav/unselect.wav"},
    {kSoundTakeoff, "wav/takeoff.wav"},
    {kSoundButton, "wav/btn_click.wav"},
}};

CGameResources::CGameResources(CResourcePack* pack) : m_pack(pack) {}

// Members go in reverse order of declaration, the font base last.
CGameResources::~CGameResources() = default;

void CGameResources::load(CSoundManager* sounds) {
    // Read first: loadHintPictures runs over these records, and without a pack the list stays
    // empty and no hint picture is asked for.
    if (m_pack) m_hints = readHintRecords(*m_pack);
    loadFont();
    m_background = texture("dat/game_bg.jpg", false);
    m_smallBackground = texture("dat/game_bg_small.jpg", false);
    m_statPanel = texture("dat/stat.jpg", false);
    loadSprites();
    loadDemonstrations();
    m_mainMenuButton = texture("dat/maun_menu_btn.tga", true);
    m_undoButton = texture("dat/undo_btn.tga", true);
    m_dynamite = texture("dat/dymamite.png", true);
    m_dynamiteGray = texture("dat/dymamite_gray.png", true);
    loadHintPictures();
    registerSounds(sounds);
}

// The font file is used twice: as the texture that is drawn, and as raw bytes from which the base
// class builds the font. Without a pack only the texture is set up and build is not called.
void CGameResources::loadFont() {
    constexpr const char* kFontFile = "mui/font.tga";
    m_fontTexture = texture(kFontFile, false);
    if (!m_pack) return;
    const CFileBlock bytes = m_pack->getFile(kFontFile);
    build(bytes.bytes(), bytes.size(), m_fontTexture.get());
}

void CGameResources::loadSprites() {
    // The ball sprites show one picture: the first reads it, the others share
    // it instead of decoding and uploading the same 1024 by 512 sheet again.
    m_ballSprites[0] = sprite("dat/skin01.spr");
    // Starts at 1 because sprite 0 is the source. sprite() has already set it upright, so the
    // copies are upright too.
    for (size_t i = 1; i < m_ballSprites.size(); ++i)
        m_ballSprites[i] = std::make_unique<CSheetSprite>(*m_ballSprites[0]);
    m_cellBack = sprite("dat/cellback.spr");
    m_cellBackSmall = sprite("dat/cellback_small.spr");
    m_pathPoint = sprite("dat/pathpoint.spr");
    m_particles = sprite("dat/particles.spr");
    m_insects = sprite("dat/insects.spr");
    m_block = sprite("dat/block.spr");
}

void CGameResources::loadDemonstrations() {
    m_demo1 = loadSequenceSprite(m_pack, "dat/hints/gameplay.xml");
    m_demo2 = loadSequenceSprite(m_pack, "dat/hints/gameplay2.xml");
    // A braced list cannot hold unique_ptr without copying, so the loop runs over plain pointers;
    // the members keep ownership.
    for (CSequenceSprite* demo : {m_demo1.get(), m_demo2.get()}) {
        demo->setFps(kDemonstrationFps);
        demo->m_upright = true;
    }
}

void CGameResources::loadHintPictures() {
    for (size_t i = 0; i < m_hints.size(); ++i) {
        char name[64];
        // The position in the list picks the file: record 0 gets hint00.tga and record 12 gets
        // hint12.tga. Reordering the records therefore changes which picture each one shows.
        std::snprintf(name, sizeof name, "dat/hints/hint%02d.tga", static_cast<int>(i));
        m_hints[i].image = texture(name, false);
    }
}

void CGameResources::registerSounds(CSoundManager* sounds) {
    if (!sounds) return;
    for (const SoundFile& sound : kSoundFiles) sounds->loadSound(sound.fileName, sound.number);
}

std::unique_ptr<CTexture> CGameResources::texture(const char* name, bool mipmapped) const {
    return textureOnFirstUse(m_pack, name, false, mipmapped);
}

// Game sprites show their pictures the right way up (bottom row first in memory).
std::unique_ptr<CSheetSprite> CGameResources::sprite(const char* name) const {
    auto loaded = loadSprite(m_pack, name);
    loaded->m_upright = true;
    return loaded;
}

// Valid for 0 to 2, null otherwise. The sign is tested before the cast, since -1 as a size_t would
// be a huge index.
CSheetSprite* CGameResources::ballSprite(int i) const {
    return i >= 0 && i < kBallSpriteCount ? m_ballSprites[static_cast<size_t>(i)].get() : nullptr;
}

// The pointer leads into the vector, so it holds only until load replaces the records.
const CHintRecord* CGameResources::hint(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_hints.size() ? &m_hints[static_cast<size_t>(index)] : nullptr;
}

CObjectSlot<CGameResources>& gameResourcesSlot() {
    static CObjectSlot<CGameResources> slot("the game resources");
    return slot;
}

CGameResources* gameResources() { return gameResourcesSlot().find(); }
