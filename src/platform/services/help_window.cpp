// The help window: a text view for the panels, the index page, and the
// Back and Index buttons above them.
#include "platform/services/help_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace pmlayer {

namespace {

// Scheme of the links between panels. SpansHtml writes a link to panel 12 as "panel:12", and the
// anchorClicked handler in the constructor takes the same form apart, so both must use this one
// word.
constexpr auto kPanelScheme = "panel";

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The text is escaped, so a "<" in a title or paragraph shows as written and cannot open a tag. It
// is also filled in by the last arg() call: a "%1" inside it is then plain text, where an earlier
// place would let the next arg() replace it.
QString SpansHtml(const std::vector<HelpSpan>& spans) {
    QString html;
    for (const HelpSpan& span : spans) {
        const QString text = FromUtf8(span.text).toHtmlEscaped();
        if (span.link)
            html += QStringLiteral("<a href=\"%1:%2\">%3</a>")
                        .arg(QLatin1String(kPanelScheme))
                        .arg(span.link)
                        .arg(text);
        else
            html += text;
    }
    return html;
}

// An index line: a panel's title, the title as it sorts, and its id.
struct Topic {
    QString title;
    // Folded once per title in FillIndex, so the sort need not fold at every comparison.
    QString key;
    std::uint16_t id;
};

// Panels by title, without regard to case; panels of the same title by id.
bool TitleBefore(const Topic& a, const Topic& b) {
    // Ids are unique in a library, so no two topics compare equal and the order is the same each
    // time, though std::sort is not stable.
    const int order = a.key.compare(b.key);
    return order != 0 ? order < 0 : a.id < b.id;
}

// Enter yields a control character and the arrow keys no text, so both stay with the list. Shift
// is allowed, since capitals need it; Ctrl and Alt mark shortcuts.
bool IsTyping(const QKeyEvent* key) {
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

// The window keeps the pointer, so the library must outlive it; HelpInstanceState deletes the
// window before its own library member goes. Nothing is shown and no topic is listed here: Enter
// does the first, FillIndex the second.
HelpWindow::HelpWindow(const HelpLibraryIndex* library, const QString& title, bool showPanelIds)
    : QWidget(nullptr, Qt::Window), library_(library), showPanelIds_(showPanelIds) {
    setWindowTitle(title);

    back_ = new QPushButton(QStringLiteral("&Back"), this);
    indexButton_ = new QPushButton(QStringLiteral("&Index"), this);
    // A click on a button leaves the focus in the text or the filter, while Tab still reaches the
    // buttons.
    for (QPushButton* b : {back_, indexButton_}) b->setFocusPolicy(Qt::TabFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(indexButton_);
    buttons->addStretch(1);

    text_ = new QTextBrowser(this);
    // The browser would otherwise try to load "panel:12" as a document itself. With this off it
    // only reports the click through anchorClicked.
    text_->setOpenLinks(false);
    text_->setOpenExternalLinks(false);
    text_->document()->setDocumentMargin(12);

    indexPage_ = new QWidget(this);
    filter_ = new QLineEdit(indexPage_);
    filter_->setPlaceholderText(QStringLiteral("Type to find a topic"));
    filter_->setClearButtonEnabled(true);
    index_ = new QListWidget(indexPage_);
    // Every title takes one line: the list need not measure thousands of them.
    index_->setUniformItemSizes(true);
    index_->installEventFilter(this);
    filter_->installEventFilter(this);
    auto* indexLayout = new QVBoxLayout(indexPage_);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(filter_);
    indexLayout->addWidget(index_);

    pages_ = new QStackedWidget(this);
    pages_->addWidget(text_);
    pages_->addWidget(indexPage_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(pages_, 1);

    QObject::connect(back_, &QPushButton::clicked, this, [this] { Back(); });
    QObject::connect(indexButton_, &QPushButton::clicked, this, [this] { ShowIndex(); });
    QObject::connect(text_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        bool ok = false;
        const uint id = url.path().toUInt(&ok);
        // The range is checked before the cast to 16 bits, which would turn 65537 into panel 1. A
        // number in range that has no panel is turned down by ShowPanel.
        if (url.scheme() == QLatin1String(kPanelScheme) && ok && id <= 0xFFFF)
            ShowPanel(static_cast<std::uint16_t>(id));
    });
    QObject::connect(filter_, &QLineEdit::textChanged, this, [this](const QString& t) { Filter(t); });
    QObject::connect(filter_, &QLineEdit::returnPressed, this, [this] { OpenIndexItem(); });
    QObject::connect(index_, &QListWidget::itemActivated, this, [this] { OpenIndexItem(); });

    back_->setEnabled(false);

    // Beside the program's window rather than over it.
    QRect screen(0, 0, 1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->availableGeometry();
    const int width = std::min(560, screen.width()), height = std::min(480, screen.height());
    // QRect::right() is the last column inside the rectangle, hence the + 1. On a screen of
    // columns 0 to 1023 a width of 560 gives x = 464, and the window ends at column 1023.
    setGeometry(screen.right() + 1 - width, screen.top(), width, height);
}

// The id is checked before Enter, so an unknown one changes neither the trail nor the page shown.
bool HelpWindow::ShowPanel(std::uint16_t id) {
    if (!library_->Find(id)) return false;
    Enter(id);
    return true;
}

void HelpWindow::ShowIndex() {
    FillIndex();
    Enter(kIndexView);
    // If the filter held text, clearing it runs Filter, which brings back every topic and selects
    // the first. If it was empty already, no signal comes and the list keeps its current row.
    filter_->clear();
    filter_->setFocus(Qt::OtherFocusReason);
}

// The last entry of the trail is the view on screen, so going back takes two. With 3, 7 in the
// trail, 7 is dropped and 3 shown. It calls Show, not Enter, which could add to the trail again.
bool HelpWindow::Back() {
    if (trail_.size() < 2) return false;
    trail_.pop_back();
    Show(trail_.back());
    return true;
}

std::uint16_t HelpWindow::PanelShown() const {
    return trail_.empty() || IndexShown() ? 0 : trail_.back();
}

bool HelpWindow::IndexShown() const { return !trail_.empty() && trail_.back() == kIndexView; }

void HelpWindow::Enter(std::uint16_t view) {
    // A view asked for again while it is shown is not added, so neighbours in the trail differ and
    // Back always changes the view.
    if (trail_.empty() || trail_.back() != view) trail_.push_back(view);
    // One call adds at most one entry, so dropping the oldest one is enough to keep the limit.
    if (trail_.size() > kTrailLimit) trail_.erase(trail_.begin());
    // Show sets the Back button from the length of the trail, so the trail must be up to date
    // first.
    Show(view);
    Present();
}

void HelpWindow::Show(std::uint16_t view) {
    back_->setEnabled(trail_.size() > 1);
    if (view == kIndexView) {
        pages_->setCurrentWidget(indexPage_);
        return;
    }
    if (const std::optional<HelpPanel> panel = library_->Panel(view)) RenderPanel(*panel);
    pages_->setCurrentWidget(text_);
    text_->setFocus(Qt::OtherFocusReason);
}

void HelpWindow::RenderPanel(const HelpPanel& panel) {
    QString html = QStringLiteral("<h2>") + FromUtf8(panel.title).toHtmlEscaped();
    if (showPanelIds_) html += QStringLiteral(" (%1)").arg(panel.id);
    html += QStringLiteral("</h2>");
    // Neighbouring list items make one list, neighbouring rows one table.
    HelpBlockKind open = HelpBlockKind::Paragraph;
    // `open` has a meaning only while this is true.
    bool inGroup = false;
    auto close = [&] {
        if (inGroup) html += open == HelpBlockKind::ListItem ? QStringLiteral("</ul>") : QStringLiteral("</table>");
        inGroup = false;
    };
    for (const HelpBlock& block : panel.blocks) {
        const bool grouped = block.kind == HelpBlockKind::ListItem || block.kind == HelpBlockKind::Row;
        // A group ends at a block of another kind. Paragraph, item, item, row gives one <p>, one
        // <ul> with two <li>, then a <table> with one <tr>.
        if (inGroup && (!grouped || block.kind != open)) close();
        if (grouped && !inGroup) {
            html += block.kind == HelpBlockKind::ListItem
                        ? QStringLiteral("<ul>")
                        : QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\">");
            open = block.kind;
            inGroup = true;
        }
        switch (block.kind) {
            case HelpBlockKind::Paragraph:
                html += QStringLiteral("<p>") + SpansHtml(block.text) + QStringLiteral("</p>");
                break;
            case HelpBlockKind::Heading:
                html += QStringLiteral("<h3>") + SpansHtml(block.text) + QStringLiteral("</h3>");
                break;
            case HelpBlockKind::ListItem:
                html += QStringLiteral("<li>") + SpansHtml(block.text) + QStringLiteral("</li>");
                break;
            case HelpBlockKind::Row:
                html += QStringLiteral("<tr><td><b>") + SpansHtml(block.text) +
                        QStringLiteral("</b></td><td>") + SpansHtml(block.detail) +
                        QStringLiteral("</td></tr>");
                break;
        }
    }
    // Ends the group of a panel whose last block is a list item or a row.
    close();
    text_->setHtml(html);
}

// Made when the index is first shown: F1 for a panel needs none of it.
void HelpWindow::FillIndex() {
    if (indexFilled_) return;
    indexFilled_ = true;
    std::vector<Topic> topics;
    topics.reserve(library_->panels.size());
    for (const HelpLibraryIndex::Entry& p : library_->panels) {
        const QString title = FromUtf8(p.title);
        topics.push_back({title, title.toCaseFolded(), p.id});
    }
    std::sort(topics.begin(), topics.end(), TitleBefore);
    for (const Topic& t : topics) {
        auto* item = new QListWidgetItem(t.title);
        // The id goes with the item because titles may repeat; OpenIndexItem reads it back.
        item->setData(Qt::UserRole, t.id);
        index_->addItem(item);
    }
    // With a current row from the start, Enter in the filter opens a topic before anything is
    // typed.
    if (index_->count()) index_->setCurrentRow(0);
}

// Matches anywhere in the title; an empty text matches every topic. The first match becomes
// current, so Enter opens it. Without a match there is no current item, and OpenIndexItem does
// nothing.
void HelpWindow::Filter(const QString& text) {
    const QString wanted = text.trimmed();
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < index_->count(); ++i) {
        QListWidgetItem* item = index_->item(i);
        const bool shown = item->text().contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !first) first = item;
    }
    index_->setCurrentItem(first);
}

void HelpWindow::OpenIndexItem() {
    QListWidgetItem* item = index_->currentItem();
    if (!item || item->isHidden()) return;
    ShowPanel(static_cast<std::uint16_t>(item->data(Qt::UserRole).toUInt()));
}

// Up, and in front of a modal dialog that is up: a window whose transient
// parent is the modal one is not blocked by it.
void HelpWindow::Present() {
    QWidget* modal = QApplication::activeModalWidget();
    // Creates the native window; before the first show windowHandle() would be null without it.
    // With no modal dialog up, the null parent below also undoes the tie to an earlier one.
    winId();
    if (QWindow* own = windowHandle())
        own->setTransientParent(modal && modal != this ? modal->windowHandle() : nullptr);
    show();
    raise();
    activateWindow();
}

bool HelpWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowBlocked) blocked_ = true;
    if (event->type() == QEvent::WindowUnblocked) blocked_ = false;
    return QWidget::event(event);
}

// Typing in the index list narrows it; the arrow keys in the filter move in the list.
bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == index_ && IsTyping(key)) {
        // The focus moves first, so the keys that follow go straight to the filter. This one was
        // sent to the list and has to be inserted by hand.
        filter_->setFocus(Qt::OtherFocusReason);
        filter_->insert(key->text());
        return true;
    }
    if (watched == filter_ && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up ||
                               key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp)) {
        // The event sent on passes through this filter again, now for the list. These keys carry
        // no printable text, so it goes on to the list and does not come back to the filter field.
        QApplication::sendEvent(index_, event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Esc goes back, and closes the window when there is nothing to go back to;
// F11 shows the index here as in the program.
void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!Back()) close();
        return;
    }
    if (event->key() == Qt::Key_F11 && event->modifiers() == Qt::NoModifier) {
        ShowIndex();
        return;
    }
    // Unlike Esc, this leaves the window open when there is nothing to go back to.
    if (event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier) {
        Back();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace pmlayer
