#pragma once
// Inside the layer: the help window of a help instance. It shows one panel
// at a time with its links, goes back along the panels it showed, and shows
// the index: every panel's title, sorted, narrowed by what the user types.
// An ordinary top-level window: the program stays usable beside it, and a
// modal dialog does not block it.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "platform/api/pm.h"
#include "platform/services/help_library.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTextBrowser;

namespace pmlayer {

class HelpWindow : public QWidget {
public:
    HelpWindow(const HelpLibraryIndex* library, const QString& title, bool showPanelIds);

    // Shows the panel and brings the window up; the view before it is
    // remembered for Back. False (nothing changes) for a panel not in the library.
    bool ShowPanel(std::uint16_t id);
    void ShowIndex();
    // Back to the view before; false when there is none.
    bool Back();

    // The panel in view, 0 while the index is or nothing was shown yet.
    std::uint16_t PanelShown() const;
    bool IndexShown() const;
    // Whether a modal window keeps the user from this one.
    bool Blocked() const { return blocked_; }

    // The parts, for tests that drive them as a user would.
    QTextBrowser* TextView() const { return text_; }
    QListWidget* IndexList() const { return index_; }
    QLineEdit* IndexFilter() const { return filter_; }
    QPushButton* BackButton() const { return back_; }
    QPushButton* IndexButton() const { return indexButton_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static constexpr std::uint16_t kIndexView = 0;  // the index in the trail of views
    static constexpr std::size_t kTrailLimit = 200;

    void Show(std::uint16_t view);
    void Enter(std::uint16_t view);
    void RenderPanel(const HelpPanel& panel);
    void FillIndex();
    void Filter(const QString& text);
    void OpenIndexItem();
    void Present();

    const HelpLibraryIndex* library_;
    bool showPanelIds_;
    std::vector<std::uint16_t> trail_;  // views shown, the current one last
    bool blocked_ = false;
    bool indexFilled_ = false;
    QStackedWidget* pages_ = nullptr;
    QTextBrowser* text_ = nullptr;
    QWidget* indexPage_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QListWidget* index_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* indexButton_ = nullptr;
};

// The help window of an instance; null before the instance first shows one.
HelpWindow* HelpWindowOf(HWND helpInstance);

}  // namespace pmlayer
