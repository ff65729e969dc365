/*
 * Parses JSON text into a node tree, shows it as expandable rows, and finds and copies parts of
 * it. Text from the sample, the clipboard, files and other tools ends in LoadText, which drops the
 * old document and passes the outcome of Parse to Show, directly or from a worker. Search reads
 * the tree in mRoot, while GoToMatch walks the rows Model has for that same tree, so both are
 * replaced together. mMatches and mMatchIndex belong to the current query, and an active
 * mFindTimer means that a search is still due.
 */
#include "tools/jsontools/JSONViewerUI.h"

#include "base/CodePoints.h"
#include "platform/Guarded.h"
#include "platform/LatestWork.h"
#include "base/NumberFormat.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "json/JSONParser.h"
#include "tools/jsontools/JSONFind.h"
#include "tools/jsontools/JSONTreeModel.h"
#include "tools/jsontools/JSONTreeView.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

using namespace FormControls;

namespace {

const QString kSample = QStringLiteral(R"([
    {
        "players":
        [
            {
                "Name":"Ivo",
                "position":"1B"
            },
            {
                "Name":"Axel",
                "position":"2B"
            }
        ],
        "Team":"Seagulls"
    },
    {
        "players":
        [
            {
                "Name":"Hugo",
                "position":"1B"
            },
            {
                "Name":"Nils",
                "position":"2B"
            }
        ],
        "Team":"Pigeons"
    },
    {
        "players":
        [
            {
                "Name":"Ilse",
                "position":"1B"
            },
            {
                "Name":"Runa",
                "position":"2B"
            }
        ],
        "Team":"Crows"
    }
]
)");

// These four are the white space JSON itself allows. Any other space, such as a no-break space,
// counts as text and goes to the parser.
bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// An empty text is blank too, since the loop never runs, so it gets the prompt in LoadText and not
// a parse error.
bool IsBlankText(const QString& text) {
  for (QChar c : text) {
    if (!IsBlank(c)) return false;
  }
  return true;
}

QString Count(qint64 n) { return NumberFormat::Format(n, QStringLiteral("#,0")); }

}  // namespace

JSONViewerUI::JSONViewerUI() : mWork(new LatestWork(this)) {
  setFocusPolicy(Qt::NoFocus);
  resize(744, 776);
  auto* layout = new AnchorLayout(this, {744, 776});
  const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;

  Card1 = Card("Card1", this);
  layout->Place(Card1, {4, 4, 736, 40}, leftTop | Qt::RightEdge);
  auto* card = new AnchorLayout(Card1, {736, 40});

  OpenButton = ActionButton("OpenButton", "Open File\u2026", this, &JSONViewerUI::OpenButton_Pressed, Card1);
  card->Place(OpenButton, {8, 8, 80, 20}, leftTop);
  PasteButton = ActionButton("PasteButton", "Paste", this, &JSONViewerUI::PasteButton_Pressed, Card1);
  card->Place(PasteButton, {96, 8, 70, 20}, leftTop);
  ExpandAllButton = ActionButton("ExpandAllButton", "Expand All", this, &JSONViewerUI::ExpandAllButton_Pressed, Card1);
  card->Place(ExpandAllButton, {174, 8, 90, 20}, leftTop);
  CollapseAllButton =
      ActionButton("CollapseAllButton", "Collapse All", this, &JSONViewerUI::CollapseAllButton_Pressed, Card1);
  card->Place(CollapseAllButton, {272, 8, 96, 20}, leftTop);

  FindField = Field("FindField", QString(), Card1);
  FindField->setPlaceholderText("Find in JSON");
  FindField->setClearButtonEnabled(true);
  card->Place(FindField, {416, 8, 230, 22}, leftTop | Qt::RightEdge);
  Guarded::Connect(FindField, &QLineEdit::textChanged, this, &JSONViewerUI::FindField_TextChanged);
  // Return in the field steps to the next match.
  Guarded::Connect(FindField, &QLineEdit::returnPressed, this, &JSONViewerUI::NextButton_Pressed);

  NextButton = ActionButton("NextButton", "Next", this, &JSONViewerUI::NextButton_Pressed, Card1);
  card->Place(NextButton, {654, 8, 74, 20}, Qt::TopEdge | Qt::RightEdge);

  Model = new JSONTreeModel(this);
  JSONTree = new JSONTreeView(this);
  JSONTree->setObjectName("JSONTree");
  // The model goes in before the header is set up, because the calls for sections 0 to 2 below
  // need those sections to exist.
  JSONTree->SetTreeModel(Model);
  layout->Place(JSONTree, {12, 46, 720, 688}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
  QHeaderView* header = JSONTree->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Interactive);
  // Value takes the width that Key and Type leave: of 720, about 720 - 260 - 80 = 380. Stretching
  // the last section is switched off above, or Type would grow as well.
  header->setSectionResizeMode(1, QHeaderView::Stretch);
  header->setSectionResizeMode(2, QHeaderView::Interactive);
  header->resizeSection(0, 260);
  header->resizeSection(2, 80);
  Guarded::Connect(JSONTree, &JSONTreeView::SelectionChanged, this, &JSONViewerUI::JSONTree_SelectionChanged);

  StatusLabel = Label("StatusLabel", "", LabelColors::Panel, this);
  layout->Place(StatusLabel, {12, 744, 520, 20}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
  CopyPathButton = ActionButton("CopyPathButton", "Copy Path", this, &JSONViewerUI::CopyPathButton_Pressed, this);
  layout->Place(CopyPathButton, {540, 744, 90, 20}, Qt::RightEdge | Qt::BottomEdge);
  CopyValueButton = ActionButton("CopyValueButton", "Copy Value", this, &JSONViewerUI::CopyValueButton_Pressed, this);
  layout->Place(CopyValueButton, {638, 744, 94, 20}, Qt::RightEdge | Qt::BottomEdge);

  TabOrder({OpenButton, PasteButton, ExpandAllButton, CollapseAllButton, FindField, JSONTree, NextButton,
            CopyPathButton, CopyValueButton});

  // Single shot, so a pause in typing leads to one search and not to one every 150 ms.
  mFindTimer.setSingleShot(true);
  mFindTimer.setInterval(150);
  Guarded::Connect(&mFindTimer, &QTimer::timeout, this, &JSONViewerUI::Search);
}

void JSONViewerUI::Opening() {
  AcceptFileDrops(JSONTree);
  LoadText(kSample);
}

void JSONViewerUI::LoadText(const QString& text) {
  // Whatever still runs was for an older text.
  mWork->Cancel();
  // The list is emptied before parsing, so a text that fails to parse leaves no rows of the
  // previous document under its error message.
  Model->Load(nullptr);
  mRoot.reset();
  // The matches are steps through the old tree and would lead to wrong rows in the new one.
  mMatches.clear();
  if (IsBlankText(text)) {
    SetStatus("Open a file or paste some JSON.", false);
    return;
  }
  // By default 262,143 units are still parsed here, and 262,144 go to the worker.
  if (text.size() < BackgroundFrom) {
    Show(Parse(text));
    return;
  }
  SetStatus("Reading the document…", false);
  // The worker gets its own copy of the text, as the caller's reference may be gone by then. Parse
  // is static and so uses no state of the view; only Show touches the widgets.
  mWork->Run([text] { return Parse(text); }, [this](Parsed& parsed) { Show(parsed); });
}

// A parse error becomes a null root with its description, so it reaches Show as an ordinary result
// on the direct path and from the worker alike.
JSONViewerUI::Parsed JSONViewerUI::Parse(const QString& text) {
  try {
    return {JSONParser().Parse(text), QString()};
  } catch (const JSONParseException& e) {
    return {nullptr, e.Description()};
  }
}

void JSONViewerUI::Show(const Parsed& parsed) {
  if (!parsed.root) {
    SetStatus(parsed.error, true);
    return;
  }
  mRoot = parsed.root;
  Model->Load(mRoot);
  // Row 0 is the root. Opening it shows the top level at once, while deeper levels wait until they
  // are expanded.
  Model->SetExpanded(0, true);
  JSONTree->SelectRow(0);
  JSONTree->ScrollToTopRow(0);
}

void JSONViewerUI::SetStatus(const QString& text, bool isError) { ShowStatus(StatusLabel, text, isError); }

void JSONViewerUI::OpenButton_Pressed() { OpenTextFile(); }

void JSONViewerUI::PasteButton_Pressed() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (mime == nullptr || !mime->hasText()) return;
  const QString text = mime->text();
  // A refused text returns before LoadText, so the current document stays as it is.
  if (RefusedAsTooLarge(text)) return;
  LoadText(text);
}

void JSONViewerUI::ExpandAllButton_Pressed() {
  // A true result means that the expansion stopped at the row limit; the rows opened so far stay
  // open.
  if (Model->ExpandAll())
    SetStatus("Stopped expanding at " + Count(JSONTreeModel::kMaxExpandAllRows) + " rows.", false);
}

void JSONViewerUI::CollapseAllButton_Pressed() { Model->CollapseAll(); }

void JSONViewerUI::JSONTree_SelectionChanged() {
  const int row = JSONTree->SelectedRow();
  if (row < 0) return;
  if (const JSONRowInfo* info = Model->Info(row)) SetStatus(info->Path + "   (" + info->Node->KindName() + ")", false);
}

// Each change drops the old matches at once and restarts the full wait. Until it ends, the running
// timer tells NextButton_Pressed that the matches are out of date.
void JSONViewerUI::FindField_TextChanged() {
  mMatches.clear();
  mMatchIndex = 0;
  mFindTimer.start();
}

void JSONViewerUI::Search() {
  // NextButton_Pressed can call this before the timer fires; without the stop the same search
  // would run a second time.
  mFindTimer.stop();
  mMatches.clear();
  mMatchIndex = 0;
  const QString query = FindField->text().trimmed().toLower();
  // Code points are counted, not UTF-16 units, so a single emoji stored as two units is still too
  // short to search for.
  if (CodePoints::Count(query) < 2 || !mRoot) return;
  mMatches = JSONFind::CollectMatches(*mRoot, query);
  if (mMatches.isEmpty()) {
    SetStatus("No matches.", false);
    return;
  }
  GoToMatch(0);
}

// Follows the match down from the root, where each step is a position among the direct children of
// the current row. With the sample's root open and its objects closed, steps 1 and 0 lead to row
// 2, the second object, then to row 3, its first child.
void JSONViewerUI::GoToMatch(qint64 index) {
  if (index < 0 || index >= mMatches.size()) return;
  qint64 current = 0;
  for (qint64 m : JSONFind::Steps(mMatches[index])) {
    // Children of a collapsed row have no rows to count, so each level is opened before the scan.
    if (Model->IsExpandable(current) && !Model->IsExpanded(current)) Model->SetExpanded(current, true);
    const int depth = Model->Depth(current);
    qint64 count = 0;
    qint64 found = -1;
    // The scan ends at the first row no deeper than the parent, where its subtree is over. Rows
    // deeper than depth + 1 belong to children already open and are skipped, or they would shift
    // the count.
    for (qint64 r = current + 1; r < Model->Count() && Model->Depth(r) > depth; ++r) {
      if (Model->Depth(r) != depth + 1) continue;
      if (count == m) {
        found = r;
        break;
      }
      ++count;
    }
    if (found < 0) return;
    current = found;
  }
  // The row of children not shown has no path to report; leave it unselected.
  const JSONRowInfo* info = Model->Info(current);
  if (info == nullptr) return;
  JSONTree->SelectRow(static_cast<int>(current));
  // Up to three rows stay visible above the match: row 10 puts row 7 on top, and row 2 is held at
  // row 0.
  JSONTree->ScrollToTopRow(static_cast<int>(qMax<qint64>(0, current - 3)));
  const qint64 total = mMatches.size();
  // Written after SelectRow, since the selection handler sets the same label and would replace the
  // match count. A total equal to kMaxMatches gets a plus, as there may be more matches than were
  // collected.
  SetStatus("Match " + Count(index + 1) + " of " + Count(total) + (total == JSONFind::kMaxMatches ? "+" : "") + "   " +
                info->Path,
            false);
}

void JSONViewerUI::NextButton_Pressed() {
  if (mFindTimer.isActive()) {
    // A search is still waiting for the pause: run it now; it shows the
    // first match.
    Search();
    return;
  }
  if (mMatches.isEmpty()) return;
  // Wraps from the last match to the first: with three matches, index 2 goes to 0. The check for
  // an empty list above also keeps this from dividing by zero.
  mMatchIndex = (mMatchIndex + 1) % mMatches.size();
  GoToMatch(mMatchIndex);
}

void JSONViewerUI::CopyPathButton_Pressed() {
  const int row = JSONTree->SelectedRow();
  if (row < 0) return;
  if (const JSONRowInfo* info = Model->Info(row)) QApplication::clipboard()->setText(info->Path);
}

void JSONViewerUI::CopyValueButton_Pressed() {
  const int row = JSONTree->SelectedRow();
  if (row < 0) return;
  const JSONRowInfo* info = Model->Info(row);
  if (info == nullptr) return;
  const JSONNode& node = *info->Node;
  // An object or array is copied as JSON text, any other value as its decoded string.
  QApplication::clipboard()->setText(node.IsContainer() ? QString::fromUtf8(node.ToJSON("    ", false))
                                                        : node.DecodedString());
}

// Only the status changes, so a file that cannot be read leaves the shown document in place.
void JSONViewerUI::FileError(const QString& message) { SetStatus(message, true); }

void JSONViewerUI::FileLoaded(const QString& text, const QString&) { LoadText(text); }

void JSONViewerUI::TextReceived(const QString& text) { LoadText(text); }
