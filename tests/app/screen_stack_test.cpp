// The screen stack and dialog protocol of the application object, driven as
// pure logic: no window, no rendering context.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/application.h"

namespace {

using Journal = std::vector<std::string>;

// A screen that writes every notification it receives into a shared journal.
class RecordingScreen : public CScreen {
public:
    // The journal is kept by reference, so that several screens write into one list in the order
    // things happen. It must outlive the screens.
    RecordingScreen(std::string name, Journal& journal) : m_name(std::move(name)), m_journal(journal) {}

    // Notes whether this screen is already on top at the moment it is activated, which makes the
    // order inside the application visible in the journal. A dialog is never the top screen, so
    // its entry carries the "(not yet top)" mark.
    void activate() override {
        CScreen::activate();
        const bool alreadyTop = CApplication::get()->topScreen() == this;
        note("activate" + std::string(alreadyTop ? "" : "(not yet top)"));
    }
    void onDialogClosed(int result, CScreen* dialog) override {
        note("dialogClosed " + std::to_string(result) + " " + nameOf(dialog));
    }
    void onScreenClosed(CScreen* screen) override { note("screenClosed " + nameOf(screen)); }
    void onCloseRequest() override { note("closeRequest"); }
    void update(float elapsedMs) override {
        CScreen::update(elapsedMs);
        // Kept beside the journal, whose entry for an update names no time.
        lastElapsedMs = elapsedMs;
        note("update");
    }
    void draw() override { note("draw"); }
    void onKeyDown(int key) override { note("key " + std::to_string(key)); }
    // The base still handles the press, so its drag and its answer stay as they are for any other
    // screen.
    bool onLButtonDown(int x, int y, unsigned flags) override {
        note("ldown " + std::to_string(x) + "," + std::to_string(y));
        return CScreen::onLButtonDown(x, y, flags);
    }

    bool onlyDecorationMoves() const override { return calm; }

    const std::string& name() const { return m_name; }
    float lastElapsedMs = -1.0f;
    bool calm = false;

private:
    // A null pointer or a screen of another type gives "?" instead of a failed access, so a wrong
    // argument shows up as a readable difference in the journal.
    static std::string nameOf(CScreen* screen) {
        auto* recording = dynamic_cast<RecordingScreen*>(screen);
        return recording != nullptr ? recording->name() : "?";
    }
    void note(const std::string& what) { m_journal.push_back(m_name + ": " + what); }

    std::string m_name;
    Journal& m_journal;
};

// Owns the application and the screens the tests push; the application gets only pointers to them.
// The journal is declared before the screens because they hold a reference to it, and members are
// destroyed in reverse order. TearDown drops the application while the screens it points to still
// exist.
class ScreenStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = &ownedApp.emplace("main").object();
        // An application that is not active updates no screen, so without this the steps below
        // would leave no "update" entries.
        app->setActive(true);
    }
    void TearDown() override { ownedApp.reset(); }

    // Journal entries since the last call.
    Journal take() {
        // Swapping empties the journal in place, so the references held by the screens stay good.
        Journal out;
        out.swap(journal);
        return out;
    }

    std::optional<CProgramApplication> ownedApp;
    CApplication* app = nullptr;
    Journal journal;
    RecordingScreen menu{"menu", journal};
    RecordingScreen game{"game", journal};
    RecordingScreen dialog{"dialog", journal};
    RecordingScreen dialog2{"dialog2", journal};
};

// While activate runs, the stack still has its old top. Code in activate that asks for the top
// screen does not get the screen being pushed.
TEST_F(ScreenStackTest, PushingAScreenActivatesItBeforeItBecomesTop) {
    app->pushScreen(&menu);
    EXPECT_EQ(take(), Journal({"menu: activate(not yet top)"}));
    EXPECT_EQ(app->topScreen(), &menu);
    EXPECT_EQ(app->inputReceiver(), &menu);
}

// The screen under a new dialog is activated once more although it keeps its place, while input
// goes to the dialog from now on.
TEST_F(ScreenStackTest, PushingADialogActivatesTheDialogThenTheTopScreen) {
    app->pushScreen(&menu);
    app->pushScreen(&game);
    take();
    app->pushDialog(&dialog);
    EXPECT_EQ(take(), Journal({"dialog: activate(not yet top)", "game: activate"}));
    EXPECT_EQ(app->inputReceiver(), &dialog);
    EXPECT_EQ(app->topScreen(), &game);
}

// closeTop(false) only leaves a request, and the next step carries it out before it updates. The
// new top first hears which screen closed, then is activated, this time already on top, and gets
// its update in the same step.
TEST_F(ScreenStackTest, PoppingAScreenReportsItToTheNewTopThenActivatesIt) {
    app->pushScreen(&menu);
    app->pushScreen(&game);
    take();
    app->closeTop(false);
    EXPECT_TRUE(take().empty()) << "a deferred close waits for the next step";
    app->step(10.0f);
    EXPECT_EQ(take(), Journal({"menu: screenClosed game", "menu: activate", "menu: update"}));
    EXPECT_EQ(app->screenCount(), 1u);
}

// The request is remembered as a yes or no, not counted: of two calls before a step, only the
// dialog goes and both screens stay.
TEST_F(ScreenStackTest, TwoDeferredClosesInOneFrameCloseOnlyOne) {
    app->pushScreen(&menu);
    app->pushScreen(&game);
    app->pushDialog(&dialog);
    app->closeTop(false);
    app->closeTop(false);
    app->step(10.0f);
    EXPECT_EQ(app->dialogCount(), 0u);
    EXPECT_EQ(app->screenCount(), 2u);
}

// Both values are set before the step, and 7 arrives because the result is read when it is
// delivered. Closing a dialog gives no second "activate", unlike closing a screen.
TEST_F(ScreenStackTest, DialogResultIsReadAtDeliveryAndTheScreenIsNotReactivated) {
    app->pushScreen(&menu);
    app->pushScreen(&game);
    app->pushDialog(&dialog);
    take();
    dialog.m_result = 1;
    app->closeTop(false);
    dialog.m_result = 7;  // changed after the request: the delivered value is this one
    app->step(10.0f);
    EXPECT_EQ(take(), Journal({"game: dialogClosed 7 dialog", "game: update"}));
}

// The result goes to whoever receives input next, here the older dialog and not the menu. The 0 is
// the result of a dialog that never set one.
TEST_F(ScreenStackTest, ClosingTheNewestDialogDeliversToTheDialogBehindIt) {
    app->pushScreen(&menu);
    app->pushDialog(&dialog);
    app->pushDialog(&dialog2);
    take();
    app->closeTop(false);
    app->step(5.0f);
    EXPECT_EQ(take(), Journal({"dialog: dialogClosed 0 dialog2", "dialog: update"}));
}

// The same two notifications as for a deferred close, but inside the call itself and without an
// update, as no step has run.
TEST_F(ScreenStackTest, ImmediateCloseOfAScreenNotifiesAtOnce) {
    app->pushScreen(&menu);
    app->pushScreen(&game);
    take();
    app->closeTop(true);
    EXPECT_EQ(take(), Journal({"menu: screenClosed game", "menu: activate"}));
}

// Even an immediate close is only half done at once: the dialog is off the stack, yet its result
// waits for the next step. Code that calls closeTop(true) cannot count on the answer having
// arrived when the call returns.
TEST_F(ScreenStackTest, ImmediateCloseOfADialogDeliversItsResultAtTheNextStep) {
    app->pushScreen(&menu);
    app->pushDialog(&dialog);
    take();
    dialog.m_result = 3;
    app->closeTop(true);
    EXPECT_EQ(app->dialogCount(), 0u);
    EXPECT_TRUE(take().empty());
    app->step(5.0f);
    EXPECT_EQ(take(), Journal({"menu: dialogClosed 3 dialog", "menu: update"}));
}

// A dialog closed at once leaves its result waiting; if the screen under it is
// popped by a deferred close in the next step, the new top gets the dialog's
// result in place of the screen notification.
TEST_F(ScreenStackTest, WaitingDialogResultReplacesTheScreenNotification) {
    app->pushScreen(&menu);
    app->pushScreen(&game);
    app->pushDialog(&dialog);
    take();
    dialog.m_result = 2;
    app->closeTop(true);
    // The dialog is already gone, so this request is for the game screen.
    app->closeTop(false);
    app->step(5.0f);
    // No "screenClosed game" appears. The activation also comes before the result here, while
    // after an ordinary close the notification comes first.
    EXPECT_EQ(take(), Journal({"menu: activate", "menu: dialogClosed 2 dialog", "menu: update"}));
}

// Both kinds of close leave the last screen alone, and it is not even activated again; the step
// just updates it.
TEST_F(ScreenStackTest, TheBottomScreenIsNeverRemoved) {
    app->pushScreen(&menu);
    take();
    app->closeTop(true);
    app->closeTop(false);
    app->step(5.0f);
    EXPECT_EQ(app->topScreen(), &menu);
    EXPECT_EQ(take(), Journal({"menu: update"}));
}

// A step of 250 ms reaches the screen as 30, and so does one of 30.5. The 16 that comes last
// arrives as 16, so time cut off earlier is dropped and not made up in later steps.
TEST_F(ScreenStackTest, ElapsedTimeIsCappedAt30Ms) {
    app->pushScreen(&menu);
    struct Case {
        float elapsed;
        float stepped;
    };
    for (const Case& c : {Case{250.0f, 30.0f}, Case{30.5f, 30.0f}, Case{30.0f, 30.0f}, Case{16.0f, 16.0f}}) {
        app->step(c.elapsed);
        EXPECT_FLOAT_EQ(menu.lastElapsedMs, c.stepped) << "elapsed " << c.elapsed;
    }
}

// The game is the top screen, yet it hears nothing of keys, presses or time while a dialog is open
// over it.
TEST_F(ScreenStackTest, OnlyTheInputReceiverGetsEventsAndUpdates) {
    app->pushScreen(&menu);
    app->pushScreen(&game);
    app->pushDialog(&dialog);
    take();
    app->onKeyDown(27);
    app->onLButtonDown(5, 6, 1);
    app->step(16.0f);
    EXPECT_EQ(take(), Journal({"dialog: key 27", "dialog: ldown 5,6", "dialog: update"}));
}

// The menu under the game is not drawn at all, so a screen cannot rely on the one below it to fill
// the picture. Newer dialogs come later and so cover older ones.
TEST_F(ScreenStackTest, DrawShowsTheTopScreenThenDialogsOldestFirst) {
    app->pushScreen(&menu);
    app->pushScreen(&game);
    app->pushDialog(&dialog);
    app->pushDialog(&dialog2);
    take();
    app->draw();
    EXPECT_EQ(take(), Journal({"game: draw", "dialog: draw", "dialog2: draw"}));
}

TEST_F(ScreenStackTest, InactiveApplicationDoesNotUpdate) {
    app->pushScreen(&menu);
    take();
    app->setActive(false);
    app->step(16.0f);
    EXPECT_TRUE(take().empty());
}

// The dialogs are thrown away and the top screen is only asked to close; it is still there for the
// next step. A screen that waits for a dialog's result must therefore cope with never getting one.
TEST_F(ScreenStackTest, CloseShortcutEmptiesTheDialogsWithoutTellingAnyone) {
    app->pushScreen(&menu);
    app->pushDialog(&dialog);
    take();
    app->onCloseShortcut();
    EXPECT_EQ(app->dialogCount(), 0u);
    EXPECT_EQ(take(), Journal({"menu: closeRequest"}));
    app->step(5.0f);
    EXPECT_EQ(take(), Journal({"menu: update"})) << "no result is delivered for a dropped dialog";
}

// The pacer is called once a step, also while the application is inactive, and is given the active
// state. Pushing a screen or changing the state does not call it.
TEST_F(ScreenStackTest, MusicIsToldToPlayOnlyWhileActive) {
    std::vector<bool> calls;
    app->setMusicPacer([&calls](bool play) { calls.push_back(play); });
    app->pushScreen(&menu);
    app->step(5.0f);
    app->setActive(false);
    app->step(5.0f);
    EXPECT_EQ(calls, std::vector<bool>({true, false}));
}

// The loop draws at the calm rate only while the top screen says nothing but
// decoration moves on it and no dialog is open over it; the second of two
// frames 10 ms apart shows which rate is in force.
TEST_F(ScreenStackTest, TheCalmRateNeedsACalmTopScreenWithNoDialogOverIt) {
    struct Case {
        const char* what;
        bool menuCalm;
        bool gameCalm;
        bool gameOnTop;
        bool dialogOpen;
        bool secondFrameDrawn;
    };
    const Case cases[] = {
        {"the calm menu alone", true, false, false, false, false},
        {"a menu that is not calm", false, false, false, false, true},
        {"a screen over the calm menu", true, false, true, false, true},
        {"a calm screen over a menu that is not", false, true, true, false, false},
        {"a dialog over the calm menu", true, false, false, true, true},
    };
    for (const Case& c : cases) {
        // A new application for every row, since the old one still has the earlier screens on its
        // stack and remembers when it last drew.
        ownedApp.reset();
        app = &ownedApp.emplace("main").object();
        app->setActive(true);
        menu.calm = c.menuCalm;
        game.calm = c.gameCalm;
        app->pushScreen(&menu);
        if (c.gameOnTop) app->pushScreen(&game);
        if (c.dialogOpen) app->pushDialog(&dialog);
        // The first frame is drawn at either rate. Only the one at 1010, 10 ms later, tells them
        // apart: the calm rate skips it and the full rate draws it.
        EXPECT_TRUE(app->frameWanted(1000)) << c.what << ": the first frame";
        EXPECT_EQ(app->frameWanted(1010), c.secondFrameDrawn) << c.what;
    }
}

// --- CScreen base behaviour ---------------------------------------------------

class ProbeWidget : public CWidget {
public:
    // A child that counts what reaches it. One flag sets its answer to both presses and moves:
    // true claims the event, false lets it pass.
    explicit ProbeWidget(bool takesPress) : m_takesPress(takesPress) {}
    bool onLButtonDown(int, int, unsigned) override {
        ++presses;
        return m_takesPress;
    }
    bool onMouseMove(int, int, unsigned) override {
        ++moves;
        return m_takesPress;
    }
    void reset() override { ++resets; }
    void onChar(int code, int) override { chars.push_back(code); }

    int presses = 0;
    int moves = 0;
    int resets = 0;
    std::vector<int> chars;

private:
    bool m_takesPress;
};

// The screen holds plain pointers to its children, here to local objects. A press that no child
// claims counts as one on the background and starts a drag, which the release ends.
TEST(ScreenBase, APressOnTheBackgroundStartsADragAndAChildTakingItDoesNot) {
    CScreen screen;
    ProbeWidget passive(false), button(true);
    screen.m_children = {&passive};
    screen.onLButtonDown(1, 1, 1);
    EXPECT_TRUE(screen.m_dragging);
    screen.onLButtonUp(1, 1, 0);
    EXPECT_FALSE(screen.m_dragging);

    screen.m_children = {&passive, &button};
    screen.onLButtonDown(1, 1, 1);
    EXPECT_FALSE(screen.m_dragging);
    // Two because the passive child was there for both presses; the button joined for the second
    // only.
    EXPECT_EQ(passive.presses, 2) << "every child sees the press, even before one takes it";
    EXPECT_EQ(button.presses, 1);
}

// Activation puts a screen back to rest, so a drag left over from its last time on show does not
// go on when it returns.
TEST(ScreenBase, ActivateEndsTheDragAndResetsEveryChild) {
    CScreen screen;
    ProbeWidget a(false), b(false);
    screen.m_children = {&a, &b};
    screen.m_dragging = true;
    screen.activate();
    EXPECT_FALSE(screen.m_dragging);
    EXPECT_EQ(a.resets + b.resets, 2);
}

// A typed character goes to both children. A command from a child ends a drag in progress.
TEST(ScreenBase, EventsReachEveryChildInOrderAndCommandEndsTheDrag) {
    CScreen screen;
    ProbeWidget a(false), b(true);
    screen.m_children = {&a, &b};
    screen.onChar('x', 1);
    EXPECT_EQ(a.chars, std::vector<int>({'x'}));
    EXPECT_EQ(b.chars, std::vector<int>({'x'}));
    screen.m_dragging = true;
    screen.onCommand(&b);
    EXPECT_FALSE(screen.m_dragging);
    // The second child answers true to the move, but the screen still says false, and the first
    // child has seen the move as well.
    EXPECT_FALSE(screen.onMouseMove(3, 3, 0)) << "the base never claims an event";
    EXPECT_EQ(a.moves + b.moves, 2);
}

}  // namespace
