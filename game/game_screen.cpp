/*
 * Runs the playing screen, joining the game's state (m_game) with the controller and drawing of
 * its board (m_view), two buttons, the pause, the music and the closing name dialog. Input goes to
 * the view and to the base screen; update advances the view, then lets the game settle a finished
 * level; draw paints board, lives, widgets and cursor in that order. The view keeps pointers into
 * the current board, so whatever replaces the board or its balls detaches it with
 * setBoard(nullptr) first and attaches it again afterwards.
 */
#include "game/game_screen.h"

#include <utility>

#include "app/application.h"
#include "app/config.h"
#include "app/input_codes.h"
#include "app/platform/platform_system.h"
#include "files/resource_pack.h"
#include "game/effects.h"
#include "game/game_field_host.h"
#include "game/game_resources.h"
#include "game/rules/level_file.h"
#include "game/rules/screen_regions.h"
#include "graphics/canvas.h"
#include "screens/enter_name_dialog.h"
#include "screens/score_table.h"
#include "sound/sound_manager.h"
#include "ui/button.h"
#include "ui/cursor.h"
#include "ui/window_file.h"

namespace {

constexpr int kOpeningHint = 0;

// The name dialog sits in the middle of the game screen.
constexpr int kDialogScreenWidth = static_cast<int>(GameScreenRegions::kWidthPx);
constexpr int kDialogScreenHeight = static_cast<int>(GameScreenRegions::kHeightPx);
constexpr int kDialogWidth = 512;
constexpr int kDialogHeight = 256;
// Half of the space left over goes on each side: a screen 800 by 600 would put the dialog at (144,
// 172).
constexpr float kDialogX = (kDialogScreenWidth - kDialogWidth) / 2.0f;
constexpr float kDialogY = (kDialogScreenHeight - kDialogHeight) / 2.0f;
constexpr const char* kUnplayableTitle = "Next level";

// Dereferenced without a test, so the configuration must hold a music player before a game screen
// is constructed and for as long as it is updated or drawn.
CMusicPlayer& music() { return *config().m_music_player; }

}  // namespace

const std::vector<std::string>& CGameScreen::playlist() {
    static const std::vector<std::string> tracks = {
        "music/game01.xm", "music/game02.xm", "music/game03.xm", "music/menu.xm", "music/game04.xm",
    };
    return tracks;
}

// The usual way in: boards built here talk to the shared game host. The other constructor takes
// any board builder.
CGameScreen::CGameScreen(int startingLevel, CScoreTable& scoreTable, CGameResources& resources, CEffects& effects)
    : CGameScreen(startingLevel, scoreTable, resources, effects, CCurrentGame::playBoards(&gameFieldHost())) {}

CGameScreen::CGameScreen(int startingLevel, CScoreTable& scoreTable, CGameResources& resources, CEffects& effects,
                         CCurrentGame::BoardBuilder build)
    : m_resources(resources),
      m_game(startingLevel, std::move(build)),
      m_view(m_resources, effects),
      m_scoreTable(scoreTable) {
    m_view.setBoard(m_game.board());
    // The activation that follows the push replaces the list; until then the
    // player moves on in whatever list it has.
    music().playTrack(-1);

    const CPropertyFile layout = loadWindowFile(kButtonFile);
    m_mainMenuButton = std::make_unique<CButton>(this, m_resources.mainMenuButton());
    placeWidget(*m_mainMenuButton, layout, kButtonName);
    // The list gets plain pointers while the unique_ptr members own the buttons, so a button must
    // not be reset while it is still listed.
    m_children.push_back(m_mainMenuButton.get());
    m_undoButton = std::make_unique<CButton>(this, m_resources.undoButton());
    placeWidget(*m_undoButton, layout, kUndoButtonName);
    // Hidden until draw finds a move that can be taken back.
    m_undoButton->m_visible = false;
    m_children.push_back(m_undoButton.get());

    // A first run always explains the game, whatever the hints option says.
    if (config().m_hints || config().m_first_start)
        m_view.showHint(kOpeningHint);
}

// The view lets go while the board it points into still exists; the members are destroyed only
// after this body.
CGameScreen::~CGameScreen() {
    m_view.clear();
    m_nameDialog.reset();
}

int CGameScreen::boardLevel() const { return m_game.board() ? m_game.board()->levelNumber() : 0; }
int CGameScreen::boardScore() const { return m_game.board() ? m_game.board()->score() : 0; }

// ---------------------------------------------------------------------------
// Input

bool CGameScreen::onMouseMove(int x, int y, unsigned flags) {
    m_view.onMouseMove(x, y);
    return CScreen::onMouseMove(x, y, flags);
}

bool CGameScreen::onLButtonUp(int x, int y, unsigned flags) {
    m_view.onLButtonUp(x, y);
    return CScreen::onLButtonUp(x, y, flags);
}

bool CGameScreen::onLButtonDown(int x, int y, unsigned flags) {
    if (m_paused) {
        m_paused = false;  // the click only wakes the game
        return true;
    }
    // The view's answer is not looked at: the board and the base screen both get each click that
    // did not wake the game.
    m_view.onLButtonDown(x, y);
    return CScreen::onLButtonDown(x, y, flags);
}

bool CGameScreen::onRButtonDown(int x, int y, unsigned flags) {
    m_view.onRButtonDown(x, y);
    return CScreen::onRButtonUp(x, y, flags);
}

void CGameScreen::onKeyDown(int virtualKey) {
    // Letter codes run in alphabetical order, so P is 15 and Z is 25 past the code of A.
    constexpr int kLetterP = VirtualKey::kLetterA + ('P' - 'A');
    constexpr int kLetterZ = VirtualKey::kLetterA + ('Z' - 'A');
    if (m_paused) {
        m_paused = false;  // any key wakes the game, and does nothing else
        return;
    }
    CApplication* app = CApplication::get();
    // The board's cursor keys first; Escape there only puts a picked ball back.
    const bool boardKey = virtualKey == config().m_back_key
                              ? m_view.onKeyDown(VirtualKey::kEscape, false)
                              : m_view.onKeyDown(virtualKey, app->isControlHeld());
    // A key the board has used stops here. With a ball picked, the back key, passed to the board
    // as Escape, puts the ball back and does not also close the screen.
    if (boardKey) return;
    if (virtualKey == config().m_back_key || virtualKey == VirtualKey::kApps) {
        app->closeTop(false);
    } else if (virtualKey == kLetterP || virtualKey == VirtualKey::kPause) {
        // m_paused is already false here, as a paused game returned above, so this can only switch
        // the pause on, and not while a hint is shown.
        m_paused = !m_view.hintShown();
    } else if (virtualKey == VirtualKey::kBackspace || (virtualKey == kLetterZ && app->isControlHeld())) {
        undoLastMove();
    }
    CScreen::onKeyDown(virtualKey);
}

void CGameScreen::onCommand(CWidget* sender) {
    if (sender == m_mainMenuButton.get()) CApplication::get()->closeTop(false);
    if (sender == m_undoButton.get()) undoLastMove();
}

void CGameScreen::onScreenClosed(CScreen* /*screen*/) {}

void CGameScreen::onCloseRequest() { CApplication::get()->postCloseRequest(); }

void CGameScreen::pause() {
    if (!m_view.hintShown()) m_paused = true;
}

// ---------------------------------------------------------------------------
// The frame

bool CGameScreen::undoLastMove() {
    CField* board = m_game.board();
    // The one gate for Backspace, Ctrl+Z and the button: with no board, a hint on show or nothing
    // to take back, the call changes nothing and answers false.
    if (board == nullptr || m_view.hintShown() || !board->canUndo()) return false;
    // The controller holds on to balls the undo replaces.
    m_view.setBoard(nullptr);
    board->undoLastMove();
    m_view.setBoard(board);
    return true;
}

void CGameScreen::update(float elapsedMs) {
    // The pause stops the board, the level check and the effects together; music, cursor and the
    // base screen go on.
    if (!m_paused) {
        m_view.update(elapsedMs);
        checkLevelEnd();
        m_view.updateEffects(elapsedMs);
    }
    music().poll();
    updateCursor(elapsedMs);
    CScreen::update(elapsedMs);
}

void CGameScreen::checkLevelEnd() {
    // Asked on each unpaused update, so the view is detached only when a level has really ended.
    if (!m_game.levelEndPending()) return;
    // The controller holds on to the board the game is about to replace.
    m_view.setBoard(nullptr);
    const CCurrentGame::LevelEnd end = m_game.checkLevelEnd();
    m_view.setBoard(m_game.board());
    // Zero means that no level was refused. The view already has its new board when the message
    // box comes up.
    if (end.unplayableLevel != 0)
        Platform::showMessageBox(kUnplayableTitle, LevelFile::unplayableMessage(end.unplayableLevel));
    if (end.gameOver) endGame();
    // A completed level also moves the music on to another track.
    if (end.completed) music().playTrack(-1);
}

// A score that beats the table's lowest asks for the player's name over the
// last board; any other score simply ends the game.
void CGameScreen::endGame() {
    if (!m_scoreTable.qualifies(kScoreTableIndex, m_game.totalScore())) {
        CApplication::get()->closeTop(false);
        return;
    }
    // Kept in a member because pushDialog gets only a plain pointer. While it is set, activate
    // leaves the music alone and onDialogClosed knows which dialog to expect. The score is entered
    // there, not here.
    m_nameDialog = std::make_unique<CEnterNameDialog>();
    m_nameDialog->place(kDialogScreenWidth, kDialogScreenHeight, kDialogX, kDialogY, kDialogWidth, kDialogHeight);
    CApplication::get()->pushDialog(m_nameDialog.get());
}

// The result is ignored, so the score is stored however the dialog was closed, under the default
// name if none was typed.
void CGameScreen::onDialogClosed(int /*result*/, CScreen* dialog) {
    if (!m_nameDialog || dialog != m_nameDialog.get()) return;
    // Copied, because the dialog is destroyed before this method ends.
    std::string name = m_nameDialog->name();
    if (name.empty()) name = CScoreTable::kDefaultName;
    m_scoreTable.insert(kScoreTableIndex, m_game.totalScore(), name);
    m_nameDialog.reset();
    // Set before closeTop, so the flag is already up when the screen is told to close.
    m_showScoreTable = true;
    CApplication::get()->closeTop(false);
}

void CGameScreen::draw() {
    CApplication* app = CApplication::get();
    app->setup2D(app->m_logicalWidth, app->m_logicalHeight);
    canvas().clear(1.0f, 1.0f, 1.0f, 0.0f);
    m_view.drawBoard();
    m_mainMenuButton->m_visible = !m_view.hintShown();
    const CField* board = m_game.board();
    // Worked out afresh for each frame, so neither a move, an undo nor a pause has to switch the
    // button itself. It must come before CScreen::draw to count in this frame.
    m_undoButton->m_visible = !m_view.hintShown() && !m_paused && board != nullptr && board->canUndo();
    drawLives();
    m_view.drawOverBoard(m_game.lives());
    CScreen::draw();
    if (m_paused) drawPaused();
    music().poll();
    // Last, so that the cursor lies over the pause veil too.
    drawCursor();
}

// A quiet veil over the whole screen and one word in its middle.
void CGameScreen::drawPaused() const {
    constexpr float kTextSize = 48.0f;
    constexpr float kZ = 40.0f;  // in front of everything but the cursor
    CCanvas& c = canvas();
    CApplication* app = CApplication::get();
    const float w = static_cast<float>(app->m_logicalWidth);
    const float h = static_cast<float>(app->m_logicalHeight);
    c.setDepthTest(false);
    c.setTexturing(false);
    c.setBlend(CanvasBlend::Alpha);
    // At 0.55 alpha the veil lets 45 percent of the picture through: white comes out at 0.45 in
    // red and green and about 0.48 in blue.
    c.setColor(0.0f, 0.0f, 0.05f, 0.55f);
    // Both corners of one side come first, then both of the other: the zigzag order in which a
    // strip covers a rectangle with two triangles.
    c.drawShape(CanvasShape::Strip, {{0.0f, 0.0f, kZ}, {0.0f, h, kZ}, {w, 0.0f, kZ}, {w, h, kZ}}, false);
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    const char* text = "Paused";
    const float width = m_resources.textWidth(text, kTextSize);
    // A word 200 wide on an 800 by 600 screen starts at x = 300 and y = 324, half the text size
    // past the middle.
    c.drawOutlinedText(m_resources, text, kTextSize, (w - width) / 2.0f, (h + kTextSize) / 2.0f, kZ, 1.0f, 1.0f,
                       1.0f, 1.0f);
    // Sets the drawing state back for what follows, beginning with the cursor.
    c.setTexturing(true);
    c.setBlend(CanvasBlend::Off);
    c.setDepthTest(true);
}

void CGameScreen::drawLives() const {
    const std::string text = std::to_string(m_game.shownLives());
    // Measured each time so the number stays centred as it gains digits: a text 30 wide starts 15
    // before the centre.
    const float width = m_resources.textWidth(text.c_str(), kLivesTextSize);
    canvas().drawText(m_resources, text.c_str(), kLivesTextSize, kLivesCentreX - width / 2.0f, kLivesY, 0.0f, 1.0f,
                      1.0f, 1.0f, 1.0f);
}

void CGameScreen::activate() {
    CScreen::activate();
    CApplication* app = CApplication::get();
    app->setup2DState();
    // Back from the menu the game music starts again from its first track;
    // over the name dialog the music goes on as it is.
    if (!m_nameDialog) startPlaylist();
    app->input().refresh();
}

void CGameScreen::startPlaylist() {
    music().setPlaylist(playlist());
    // Stopped between the new list and the request for a track, so that the old track does not
    // play on under the new list.
    music().stop();
    music().playTrack(-1);
}

// ---------------------------------------------------------------------------
// The saved game

void CGameScreen::saveGame(CPropertyFile& file) { m_game.saveGame(file); }

bool CGameScreen::loadGame(const CPropertyFile& file) {
    // Detached before loading, which may replace the board, and attached again whether or not the
    // load worked, to whatever board the game then has.
    m_view.setBoard(nullptr);
    const bool loaded = m_game.loadGame(file);
    m_view.setBoard(m_game.board());
    return loaded;
}
