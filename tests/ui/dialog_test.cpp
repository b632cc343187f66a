// Dialogs as the application routes to them: Escape and Enter close them with
// results 1 and 0 delivered to the screen below, the key also reaches their
// widgets, and mouse positions arrive in dialog-local units.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/application.h"
#include "app/input_codes.h"
#include "recording_owner.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/edit_box.h"

namespace {

// Takes the place of the screen under the dialog and keeps every close report, so a test can check
// the result, the sender and that it came just once.
class BelowScreen : public CScreen {
public:
    void onDialogClosed(int result, CScreen* dialog) override { closed.push_back({result, dialog}); }
    struct Closed {
        int result;
        CScreen* dialog;
    };
    std::vector<Closed> closed;
};

class TestDialog : public CDialog {
public:
    TestDialog() {
        // The fraction makes truncation visible: 215 - 200 is 15, while rounding to 201 would give
        // 14.
        m_x = 200.6f;
        m_y = 150.0f;
        button.m_x = 10.0f;
        button.m_y = 10.0f;
        button.m_width = 50.0f;
        button.m_height = 20.0f;
        box.m_x = 10.0f;
        box.m_y = 40.0f;
        box.setFocus(true);
        // The children are addresses of this object's own members, so a copied dialog would not
        // get a matching list.
        m_children = {&button, &box};
    }
    void onCommand(CWidget* sender) override { commands.push_back(sender); }

    CButton button{this, nullptr};
    CEditBox box{this, nullptr, 20.0f, nullptr};
    std::vector<CWidget*> commands;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = &ownedApp.emplace("main").object();
        app->setActive(true);
        // The screen goes in before the dialog, so that it is the one below when the dialog
        // closes.
        app->pushScreen(&below);
        app->pushDialog(&dialog);
    }
    // Members are destroyed in reverse order, which would end dialog and below before the
    // application that was given their addresses; resetting here ends the application first.
    void TearDown() override { ownedApp.reset(); }

    std::optional<CProgramApplication> ownedApp;
    CApplication* app = nullptr;
    BelowScreen below;
    TestDialog dialog;
};

TEST_F(DialogTest, EscapeAndEnterCloseWithTheirResultsAtTheNextStep) {
    const struct {
        int key;
        int result;
    } cases[] = {{VirtualKey::kEscape, CDialog::kResultBack}, {VirtualKey::kEnter, CDialog::kResultConfirm}};
    for (const auto& c : cases) {
        below.closed.clear();
        // 7 is neither of the two results, so a value left from the previous round cannot pass.
        dialog.m_result = 7;
        app->onKeyDown(c.key);
        EXPECT_EQ(dialog.m_result, c.result);
        EXPECT_EQ(app->dialogCount(), 1u) << "the close is deferred";
        app->step(16.0f);
        app->step(16.0f);
        EXPECT_EQ(app->dialogCount(), 0u);
        ASSERT_EQ(below.closed.size(), 1u) << "key " << c.key;
        EXPECT_EQ(below.closed[0].result, c.result);
        EXPECT_EQ(below.closed[0].dialog, &dialog);
        // The next key needs an open dialog again.
        app->pushDialog(&dialog);
    }
}

TEST_F(DialogTest, OtherKeysLeaveTheDialogOpenAndAllKeysReachTheWidgets) {
    app->onChar('a', 1);
    app->onKeyDown(VirtualKey::kBackspace);
    app->onChar('b', 1);
    app->step(16.0f);
    EXPECT_EQ(app->dialogCount(), 1u);
    EXPECT_EQ(dialog.box.text(), "b");
    // The text is "b" with the caret at 1. Home moves it to 0, and Enter only asks for the close,
    // so without a step in between 'c' still goes in front and gives "cb".
    app->onKeyDown(VirtualKey::kHome);
    app->onKeyDown(VirtualKey::kEnter);
    EXPECT_EQ(dialog.box.caret(), 0) << "Home reached the edit box";
    app->onChar('c', 1);
    EXPECT_EQ(dialog.box.text(), "cb") << "the dialog takes input until it is gone";
}

TEST_F(DialogTest, MousePositionsArriveInDialogUnits) {
    // Without a window the client area is the logical surface: 200.6 -> 200.
    const CPoint p = dialog.toDialog(215, 165);
    EXPECT_EQ(p.x, 15);
    EXPECT_EQ(p.y, 15);
    // Becomes (15, 15) in the dialog, inside the button's 10 to 60 by 10 to 30.
    app->onMouseMove(215, 165, 0);
    EXPECT_EQ(dialog.button.m_state, CButton::kHover);
    // The far edges count as inside: 260 - 200 = 60 = 10 + 50, and 180 - 150 = 30 = 10 + 20.
    app->onLButtonDown(260, 180, 0);
    ASSERT_EQ(dialog.commands.size(), 1u) << "(60, 30) is the button's bottom-right corner";
    EXPECT_EQ(dialog.commands[0], &dialog.button);
    // Taken as dialog units this point would hit the button; converted it is (-185, -135), so the
    // count must stay at 1.
    app->onLButtonDown(15, 15, 0);
    EXPECT_EQ(dialog.commands.size(), 1u) << "screen (15, 15) is outside the dialog";
    EXPECT_FALSE(dialog.box.isFocused());
}

}  // namespace
