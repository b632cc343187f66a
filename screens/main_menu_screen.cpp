#include "screens/main_menu_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/config.h"
#include "app/input_codes.h"
#include "app/core/log.h"
#include "build_settings.h"
#include "files/file_io.h"
#include "files/paths.h"
#include "files/property_file.h"
#include "files/saved_file_check.h"
#include "game/rules/current_game.h"
#include "game/rules/field_save.h"
#include "graphics/canvas.h"
#include "screens/continue_dialog.h"
#include "screens/help_window.h"
#include "screens/level_select_window.h"
#include "screens/menu_window.h"
#include "screens/options_window.h"
#include "screens/score_table_window.h"
#include "sound/sound_manager.h"
#include "ui/cursor.h"
#include "ui/screen_coordinates.h"
#include "ui/window_file.h"

namespace {

constexpr float kDialogX = 144.0f;
constexpr float kDialogY = 44.0f;
constexpr int kDialogSize = 512;

// Which picture a layer shows, as exact numbers: its address in pieces of
// 24 bits, each of which a float holds without rounding.
std::vector<float> pictureSignature(const CTexture* picture) {
    constexpr std::uintptr_t kPiece = 0xFFFFFF;
    const auto address = reinterpret_cast<std::uintptr_t>(picture);
    return {static_cast<float>(address & kPiece), static_cast<float>((address >> 24) & kPiece),
            static_cast<float>(address >> 48)};
}

int keyLength(const char* key) { return static_cast<int>(std::strlen(key)); }

CMusicPlayer* musicPlayer() { return config().m_music_player.get(); }

bool isNumberText(const std::string& value) {
    size_t pos = 0;
    for (;;) {
        pos = value.find_first_not_of(' ', pos);
        if (pos == std::string::npos) return true;
        const size_t end = std::min(value.find(' ', pos), value.size());
        if (!SavedFileCheck::isInteger(value.substr(pos, end - pos))) return false;
        pos = end;
    }
}

// The saved game holds the header and, when a game was kept, the game's and
// the board's keys, all of them.
std::string savedGameDamage(const CPropertyFile& saved) {
    SavedFileCheck::Expected expected;
    const auto isGameKey = [](const std::string& key) {
        return key == CCurrentGame::kLevelKey || key == CCurrentGame::kLivesKey;
    };
    const auto isBoardKey = [](const std::string& key) {
        const std::vector<std::string>& board = FieldSave::keys();
        return std::find(board.begin(), board.end(), key) != board.end();
    };
    expected.isKnownKey = [&](const std::string& key) {
        return key == CMainMenuScreen::kHeaderKey || isGameKey(key) || isBoardKey(key);
    };
    expected.requiredKeys = {CMainMenuScreen::kHeaderKey};
    const bool holdsGame = std::any_of(saved.values().begin(), saved.values().end(),
                                       [&](const auto& entry) { return isGameKey(entry.first) || isBoardKey(entry.first); });
    if (holdsGame) {
        expected.requiredKeys.insert(expected.requiredKeys.end(), {CCurrentGame::kLevelKey, CCurrentGame::kLivesKey});
        const std::vector<std::string>& board = FieldSave::keys();
        expected.requiredKeys.insert(expected.requiredKeys.end(), board.begin(), board.end());
    }
    expected.isValidValue = [](const std::string& key, const std::string& value) {
        if (key == CMainMenuScreen::kHeaderKey) return value == CMainMenuScreen::kHeaderValue;
        if (FieldSave::holdsNumberText(key)) return isNumberText(value);
        return SavedFileCheck::isInteger(value);
    };
    return SavedFileCheck::findDamage(saved, expected);
}

}  // namespace

CMainMenuScreen::CMainMenuScreen(GameScreenFactory makeGame, const CFont* builtFont)
    : m_makeGame(std::move(makeGame)) {
    m_resources = std::make_unique<CInterfaceResources>();
    m_resources->load(builtFont);

    const CPropertyFile layout = loadWindowFile(kWindowFile);
    m_draggable = true;
    const auto makeButton = [&](const char* name, const char* image) {
        auto button = std::make_unique<CButton>(this, m_resources->texture(image));
        placeWidget(*button, layout, name);
        return button;
    };
    m_game_btn = makeButton("m_game_btn", "m_new_game_btn");
    m_help_btn = makeButton("m_help_btn", "m_help_btn");
    m_top_btn = makeButton("m_top_btn", "m_top7_btn");
    m_options_btn = makeButton("m_options_btn", "m_options_btn");
    m_quit_game_btn = makeButton("m_quit_game_btn", "m_quit_game_btn");
    m_children = {m_game_btn.get(), m_quit_game_btn.get(), m_help_btn.get(), m_top_btn.get(), m_options_btn.get()};
    m_focus.setOrder({m_game_btn.get(), m_help_btn.get(), m_top_btn.get(), m_options_btn.get(), m_quit_game_btn.get()});

    m_dragons.create(CDragonFlock::Style::Lively);

    if (CMusicPlayer* player = musicPlayer()) player->setVolume(config().m_music_volume);
    if (CSoundManager* sounds = soundManager()) sounds->setEnabled(config().m_sound);

    loadScoreTable();
    if (CApplication* app = CApplication::get())
        app->setShortcutKeys([this](int virtualKey) { return onShortcutKey(virtualKey); });
}

CMainMenuScreen::~CMainMenuScreen() {
    if (CApplication* app = CApplication::get()) app->setShortcutKeys(nullptr);
    CPropertyFile scores;
    m_scoreTable.store(scores);
    std::string why;
    if (!scores.save(Paths::writtenPath(Paths::Written::Progress, CScoreTable::kFileName), BuildSettings::kScoreKey, keyLength(BuildSettings::kScoreKey), &why))
        logMessage("%s: could not be saved (%s); the previous file is kept", CScoreTable::kFileName, why.c_str());
    m_children.clear();
    m_game_btn.reset();
    m_help_btn.reset();
    m_top_btn.reset();
    m_options_btn.reset();
    m_quit_game_btn.reset();
    m_levelSelect.reset();
    m_keptGame.reset();
    m_continueDialog.reset();
    m_options.reset();
    m_help.reset();
    m_scoreWindow.reset();
    m_dragons = CDragonFlock();
    m_resources.reset();
}

// --- The score table and the saved game --------------------------------------

// Records that read well are kept even from a damaged file; the others take
// their defaults, and the log says which file was damaged and how.
void CMainMenuScreen::loadScoreTable() {
    CPropertyFile scores;
    std::string why;
    if (scores.load(Paths::writtenPath(Paths::Written::Progress, CScoreTable::kFileName), true, BuildSettings::kScoreKey, keyLength(BuildSettings::kScoreKey),
                    &why)) {
        const std::string damage = m_scoreTable.findDamage(scores);
        if (!damage.empty())
            logMessage("%s: damaged (%s); records that read well are kept, defaults used for the rest",
                       CScoreTable::kFileName, damage.c_str());
    } else if (why != FileIo::kMissing) {
        logMessage("%s: cannot be read (%s); default score table used", CScoreTable::kFileName, why.c_str());
    }
    m_scoreTable.load(scores);
}

void CMainMenuScreen::loadSavedGame() {
    CPropertyFile saved;
    std::string why;
    if (!saved.load(Paths::writtenPath(Paths::Written::Progress, kSavedGameFile), true, BuildSettings::kSaveKey, keyLength(BuildSettings::kSaveKey), &why)) {
        if (why != FileIo::kMissing) logMessage("%s: cannot be read (%s); no saved game", kSavedGameFile, why.c_str());
        return;
    }
    const std::string damage = savedGameDamage(saved);
    m_keptGame.reset();
    if (m_makeGame) {
        m_keptGame = m_makeGame(1, m_scoreTable);
        if (m_keptGame && !m_keptGame->loadGame(saved)) m_keptGame.reset();
    }
    if (!damage.empty()) {
        logMessage("%s: damaged (%s); %s", kSavedGameFile, damage.c_str(),
                   m_keptGame ? "the game was restored from what could be read" : "no saved game restored");
    }
}

void CMainMenuScreen::saveGame() {
    CPropertyFile saved;
    saved.setString(kHeaderKey, kHeaderValue);
    if (m_keptGame) m_keptGame->saveGame(saved);
    std::string why;
    if (!saved.save(Paths::writtenPath(Paths::Written::Progress, kSavedGameFile), BuildSettings::kSaveKey, keyLength(BuildSettings::kSaveKey), &why))
        logMessage("%s: could not be saved (%s); the previous file is kept", kSavedGameFile, why.c_str());
}

// --- Events ------------------------------------------------------------------

CPoint CMainMenuScreen::fromClient(int x, int y) const {
    return clientToLogical(x, y, m_logicalWidth, m_logicalHeight);
}

void CMainMenuScreen::onPointerUsed() { m_focus.onMouseUsed(); }

// Until a focus key shows the focus, Enter keeps its old meaning here: the
// program goes out of the way (the window is minimized).
void CMainMenuScreen::onKeyDown(int virtualKey) {
    CApplication* app = CApplication::get();
    if (m_focus.onKeyDown(virtualKey, app != nullptr && app->isShiftHeld())) return;
    if (virtualKey == config().m_back_key) {
        onCloseRequest();
    } else if (virtualKey == config().m_confirm_key && app != nullptr) {
        if (CMusicPlayer* player = musicPlayer()) player->stop();
        if (app->isFullScreen()) {
            app->setWindowed();
            m_draggable = true;
            app->setup2DState();
        }
        app->minimize();
    }
    CScreen::onKeyDown(virtualKey);
}

void CMainMenuScreen::onCloseRequest() {
    if (CApplication* app = CApplication::get()) app->postCloseRequest();
}

void CMainMenuScreen::onCommand(CWidget* sender) {
    CScreen::onCommand(sender);
    CApplication* app = CApplication::get();
    const float width = static_cast<float>(m_logicalWidth);
    const float height = static_cast<float>(m_logicalHeight);
    if (sender == m_game_btn.get()) {
        play();
    } else if (sender == m_help_btn.get()) {
        openHelp();
    } else if (sender == m_top_btn.get()) {
        showScoreTableWindow();
    } else if (sender == m_options_btn.get()) {
        m_options = std::make_unique<COptionsWindow>(width, height);
        if (app != nullptr) app->pushScreen(m_options.get());
    } else if (sender == m_quit_game_btn.get()) {
        onCloseRequest();
    }
}

void CMainMenuScreen::openHelp() {
    m_help = std::make_unique<CHelpWindow>(static_cast<float>(m_logicalWidth), static_cast<float>(m_logicalHeight));
    if (CApplication* app = CApplication::get()) app->pushScreen(m_help.get());
}

bool CMainMenuScreen::onShortcutKey(int virtualKey) {
    constexpr int kF11 = VirtualKey::kF1 + 10;
    constexpr int kLetterM = VirtualKey::kLetterA + ('M' - 'A');
    CApplication* app = CApplication::get();
    if (app == nullptr) return false;
    CScreen* receiver = app->inputReceiver();
    if (virtualKey == kF11) {
        switchFullScreen(!app->isFullScreen());
        return true;
    }
    if (virtualKey == kLetterM && (receiver == nullptr || !receiver->takesTypedText())) {
        toggleMusic();
        return true;
    }
    // The help opens over the menu or over a game, which waits paused
    // beneath it; the other windows have their own way back first.
    if (virtualKey == VirtualKey::kF1 && receiver != nullptr && m_pendingPush == nullptr) {
        if (receiver == this) {
            openHelp();
            return true;
        }
        if (m_keptGame && receiver == m_keptGame.get()) {
            m_keptGame->pause();
            openHelp();
            return true;
        }
    }
    return false;
}

void CMainMenuScreen::play() {
    CApplication* app = CApplication::get();
    if (!m_keptGame) {
        openLevelChoice();
        return;
    }
    m_continueDialog = std::make_unique<CContinueDialog>(m_keptGame->boardLevel(), m_keptGame->boardScore());
    m_continueDialog->place(800, 600, kDialogX, kDialogY, kDialogSize, kDialogSize);
    if (app != nullptr) app->pushDialog(m_continueDialog.get());
}

void CMainMenuScreen::openLevelChoice() {
    if (!m_levelSelect)
        m_levelSelect = std::make_unique<CLevelSelectWindow>(static_cast<float>(m_logicalWidth),
                                                             static_cast<float>(m_logicalHeight));
    if (CApplication* app = CApplication::get()) app->pushScreen(m_levelSelect.get());
}

void CMainMenuScreen::showScoreTableWindow() {
    m_scoreWindow = std::make_unique<CScoreTableWindow>(static_cast<float>(m_logicalWidth),
                                                        static_cast<float>(m_logicalHeight), m_scoreTable);
    if (CApplication* app = CApplication::get()) app->pushScreen(m_scoreWindow.get());
}

// --- Returns to the menu -----------------------------------------------------

void CMainMenuScreen::onDialogClosed(int /*result*/, CScreen* dialog) {
    if (dialog == nullptr || dialog != m_continueDialog.get()) return;
    switch (m_continueDialog->choice()) {
    case CContinueDialog::kContinue:
        if (m_keptGame) {
            if (CApplication* app = CApplication::get()) app->pushScreen(m_keptGame.get());
        }
        break;
    case CContinueDialog::kNewGame:
        openLevelChoice();
        break;
    default:
        m_continueDialog.reset();
        break;
    }
}

void CMainMenuScreen::onScreenClosed(CScreen* screen) {
    if (screen == nullptr) return;
    // A window's 1024 by 1024 background is not kept while the window is
    // away; opening it again reads it again.
    if (auto* window = dynamic_cast<CMenuWindow*>(screen)) window->releaseBackground();
    if (screen == m_keptGame.get()) {
        returnFromGame();
    } else if (screen == m_options.get()) {
        m_options.reset();
    } else if (screen == m_help.get()) {
        m_help.reset();
    } else if (screen == m_scoreWindow.get()) {
        m_scoreWindow.reset();
    } else if (screen == m_levelSelect.get() && m_levelSelect->confirmed()) {
        startNewGame(m_levelSelect->chosenLevel());
    }
}

void CMainMenuScreen::returnFromGame() {
    restartMenuMusic();
    if (!m_keptGame->isGameOver()) return;
    m_scoreWindow.reset();
    const bool showTable = m_keptGame->showScoreTable();
    m_keptGame.reset();
    if (!showTable) return;
    m_scoreWindow = std::make_unique<CScoreTableWindow>(static_cast<float>(m_logicalWidth),
                                                        static_cast<float>(m_logicalHeight), m_scoreTable);
    m_pendingPush = m_scoreWindow.get();
}

void CMainMenuScreen::startNewGame(int level) {
    m_keptGame.reset();
    if (!m_makeGame) return;
    m_keptGame = m_makeGame(level, m_scoreTable);
    m_pendingPush = m_keptGame.get();
}

void CMainMenuScreen::restartMenuMusic() {
    CMusicPlayer* player = musicPlayer();
    if (player == nullptr) return;
    player->setPlaylist({kMenuTrack});
    player->stop();
    player->playTrack(0);
}

// --- Frame -------------------------------------------------------------------

void CMainMenuScreen::activate() {
    CApplication* app = CApplication::get();
    if (app != nullptr) {
        m_logicalWidth = app->m_logicalWidth;
        m_logicalHeight = app->m_logicalHeight;
        app->setup2DState();
    }
    m_draggable = app == nullptr || !app->isFullScreen();
    CScreen::activate();
    m_focus.onWindowShown();
    if (CMusicPlayer* player = musicPlayer()) {
        player->setPlaylist({kMenuTrack});
        if (!player->isPlaying()) player->playTrack(-1);
    }
}

void CMainMenuScreen::update(float elapsedMs) {
    if (m_pendingPush != nullptr) {
        CScreen* screen = m_pendingPush;
        m_pendingPush = nullptr;
        if (CApplication* app = CApplication::get()) {
            app->pushScreen(screen);
            return;
        }
    }
    CScreen::update(elapsedMs);
    updateCursor(elapsedMs);
    m_dragons.update(elapsedMs);
}

// A kept game is easy to miss behind a button that says "new game": while one
// waits, the button says so. It still opens the dialog that offers both ways.
void CMainMenuScreen::showKeptGameOnGameButton() {
    CTexture* label = m_resources->texture(m_keptGame ? kContinueLabel : kNewGameLabel);
    if (label != nullptr) m_game_btn->m_texture = label;
}

// While the canvas keeps the backdrop's picture as its layer, the 1024 by
// 1024 texture (4 MB) is needed only to draw that layer again: after a new
// window size, or back from a game whose board took the layer. So it goes once
// the layer has stood for a while and is read again when it is next drawn.
// The wait keeps a window being resized from reading the picture at every
// step; a canvas that keeps no layer never gets here and keeps the texture.
void CMainMenuScreen::releaseKeptBackdrop(CTexture* backdrop) {
    if (backdrop == nullptr || !backdrop->isUploaded()) return;
    if (++m_framesFromKeptBackdrop < kFramesBeforeBackdropGoes) return;
    backdrop->unload();
}

void CMainMenuScreen::draw() {
    CCanvas& c = canvas();
    // The backdrop never moves: the canvas may keep it as a layer and put
    // it back each frame instead of drawing the 1024 by 1024 picture again.
    // The kept picture covers every pixel of the viewport, cleared ones
    // included, so clearing the colour first would only be painted over;
    // on the software renderer that clear cost a pass over the screen of
    // its own. Depth is not cleared under it either: nothing on the menu,
    // nor a dialog over it, draws with the depth test, so no depth value is
    // read or written (in full screen that scissored clear alone cost a
    // third of the frame).
    CTexture* backdrop = m_resources->texture("m_main_window_back");
    if (c.beginLayer(pictureSignature(backdrop))) {
        m_framesFromKeptBackdrop = 0;
        c.clear(0.0f, 0.0f, 0.0f, 0.0f);
        c.setDepthTest(false);
        drawMenuBackground(backdrop);
    } else {
        releaseKeptBackdrop(backdrop);
    }
    c.endLayer();
    c.setDepthTest(false);
    c.pushTransform();
    c.setTexturing(true);
    // Decoration under the buttons, never over their labels.
    m_dragons.draw();
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    showKeptGameOnGameButton();
    CScreen::draw();
    m_focus.draw();
    c.popTransform();
    advanceMusic();
    drawCursor();
}
