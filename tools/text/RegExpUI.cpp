#include "tools/text/RegExpUI.h"

#include "app/widgets/ExactText.h"
#include "app/widgets/PlainAreaDocument.h"
#include "app/widgets/PlainEditor.h"
#include "editor/control/Editor.h"
#include "editor/model/PreparedText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "platform/LatestWork.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "tools/text/DocumentPositions.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextCursor>

using namespace Anchors;
using namespace FormControls;

namespace {

const AreaOptions kAreas{
    .horizontal = Qt::ScrollBarAlwaysOff, .vertical = Qt::ScrollBarAlwaysOn, .tabChangesFocus = true};

const PlainEditor::Options kOutputs{
    .readOnly = true, .horizontal = Qt::ScrollBarAlwaysOff, .vertical = Qt::ScrollBarAlwaysOn, .tabChangesFocus = true};

// What the test text takes: beyond it, the text area would hold the window
// for seconds laying the text out.
constexpr qsizetype kTestCharacters = 8'000'000;
constexpr qsizetype kTestLineCharacters = 250'000;

const QColor kMatchColor(45, 125, 210);
const QColor kGroupColor(214, 110, 20);

const QString kSamplePattern = QStringLiteral("(\\w+)@(\\w+)\\.com");
const QString kSampleReplacement = QStringLiteral("\\2: \\1");
const QString kSampleText = QStringLiteral("alice@example.com\nbob@mailbox.com\ncarol@example.org\nnot an email");

}  // namespace

RegExpUI::RegExpUI(QWidget* parent)
    : InputCardView(parent), mWork(new LatestWork(this)), mTextLoad(new LatestWork(this)) {
  setObjectName(QStringLiteral("RegExpUI"));
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new AnchorLayout(this, QSize(744, 776));

  PlaceInputCard(layout, 138, false);

  mPatternLabel = Label(QStringLiteral("PatternLabel"), QStringLiteral("Pattern"), LabelColors::Panel, this);
  layout->Place(mPatternLabel, QRect(12, 47, 56, 20), kLeftTop);
  mPatternField = Field(QStringLiteral("PatternField"), QString(), this);
  layout->Place(mPatternField, QRect(72, 46, 660, 22), kLeftTopRight);
  Guarded::Connect(mPatternField, &QLineEdit::textChanged, this, &RegExpUI::PatternField_TextChanged);
  mReplaceLabel = Label(QStringLiteral("ReplaceLabel"), QStringLiteral("Replace"), LabelColors::Panel, this);
  layout->Place(mReplaceLabel, QRect(12, 79, 56, 20), kLeftTop);
  mReplaceField = Field(QStringLiteral("ReplaceField"), QString(), this);
  layout->Place(mReplaceField, QRect(72, 78, 660, 22), kLeftTopRight);
  Guarded::Connect(mReplaceField, &QLineEdit::textChanged, this, &RegExpUI::ReplaceField_TextChanged);

  auto check = [&](const char* name, const QString& caption, void (RegExpUI::*handler)(), QRect rect) {
    QCheckBox* made = Check(QString::fromLatin1(name), caption, false, this);
    layout->Place(made, rect, kLeftTop);
    Guarded::Connect(made, &QCheckBox::toggled, this, handler);
    return made;
  };
  mIgnoreCaseCheck = check("IgnoreCaseCheck", QStringLiteral("Ignore case"), &RegExpUI::IgnoreCaseCheck_ValueChanged,
                           QRect(12, 110, 110, 20));
  mMultilineCheck = check("MultilineCheck", QStringLiteral("Multiline (^ and $)"),
                          &RegExpUI::MultilineCheck_ValueChanged, QRect(130, 110, 150, 20));
  mDotAllCheck = check("DotAllCheck", QStringLiteral("Dot matches newline"), &RegExpUI::DotAllCheck_ValueChanged,
                       QRect(290, 110, 190, 20));

  mTestLabel = Label(QStringLiteral("TestLabel"), QStringLiteral("Test text"), LabelColors::Panel, this);
  layout->Place(mTestLabel, QRect(12, 150, 300, 20), kLeftTop);
  mTestArea = TextArea(QStringLiteral("TestArea"), false, kAreas, this);
  layout->Place(mTestArea, QRect(12, 170, 720, 100), kLeftTopRight);
  Guarded::Connect(mTestArea, &QPlainTextEdit::textChanged, this, &RegExpUI::TestArea_TextChanged);
  mMatchesLabel = Label(QStringLiteral("MatchesLabel"), QStringLiteral("Matches"), LabelColors::Panel, this);
  layout->Place(mMatchesLabel, QRect(12, 280, 300, 20), kLeftTop);
  mMatchesArea = PlainEditor::Make(QStringLiteral("MatchesArea"), kOutputs, this);
  layout->Place(mMatchesArea, QRect(12, 300, 720, 110), kLeftTopRight);
  mResultLabel = Label(QStringLiteral("ResultLabel"), QStringLiteral("Replacement result"), LabelColors::Panel, this);
  layout->Place(mResultLabel, QRect(12, 420, 300, 20), kLeftTop);
  mResultArea = PlainEditor::Make(QStringLiteral("ResultArea"), kOutputs, this);
  layout->Place(mResultArea, QRect(12, 440, 720, 256), kAll);
  mCopyButton =
      Button(QStringLiteral("CopyButton"), QStringLiteral("Copy Result"), this, &RegExpUI::CopyButton_Pressed, this);
  layout->Place(mCopyButton, QRect(12, 712, 110, 20), kLeftBottom);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel, this);
  layout->Place(mStatusLabel, QRect(134, 714, 596, 20), kLeftBottom);

  TabOrder({ClipboardButton, SampleButton, ClearButton, mPatternField, mReplaceField, mIgnoreCaseCheck, mMultilineCheck,
            mDotAllCheck, mTestArea, mMatchesArea, mResultArea, mCopyButton});
}

void RegExpUI::Opening() {
  PrimaryInput = mPatternField;
  const QString mono = MonospaceFontName();
  mPatternField->setFont(Fonts::Named(mono));
  mReplaceField->setFont(Fonts::Named(mono));
  mTestArea->setFont(Fonts::Named(mono, 13));
  ExactText::SetLimit(mTestArea,
                      {kTestCharacters, kTestLineCharacters, [this](const QString& why) { SetStatus(why, true); }});
  PlainEditor::SetFont(mMatchesArea, mono, 12);
  PlainEditor::SetFont(mResultArea, mono, 13);
  Run();
  // A big paste or drop is taken in like a big text, from a worker: the
  // paste stays one step of the area's undo history and leaves the caret
  // after the pasted text.
  ExactText::SetInsertTaker(mTestArea, [this](const ExactText::Insertion& paste) {
    if (paste.text.size() < BackgroundFrom) return false;
    LoadTestText(paste.coming, [paste, settings = PlainAreaDocument::SettingsOf(mTestArea), owner = thread()] {
      return PlainAreaDocument::MakePasted(paste.shown, int(paste.start), int(paste.end), ExactText::Shown(paste.text),
                                           settings, owner);
    });
    return true;
  });
}

void RegExpUI::PatternField_TextChanged() { Run(); }

void RegExpUI::ReplaceField_TextChanged() { Run(); }

void RegExpUI::IgnoreCaseCheck_ValueChanged() { Run(); }

void RegExpUI::MultilineCheck_ValueChanged() { Run(); }

void RegExpUI::DotAllCheck_ValueChanged() { Run(); }

void RegExpUI::TestArea_TextChanged() { Run(); }

void RegExpUI::CopyButton_Pressed() { QApplication::clipboard()->setText(mResultArea->Text()); }

void RegExpUI::ClearRequested() { SetTestText(QString()); }

QString RegExpUI::SampleRequested() {
  ExactText::Set(mPatternField, kSamplePattern);
  ExactText::Set(mReplaceField, kSampleReplacement);
  return kSampleText;
}

void RegExpUI::TextReceived(const QString& text) {
  if (ExactText::Refuses(mTestArea, text)) return;
  SetTestText(text);
}

void RegExpUI::SetTestText(const QString& text) {
  if (text.size() < BackgroundFrom) {
    mTextLoad->Cancel();
    EndTextLoad();
    {
      // The area's change would run the pattern too: it runs once, after it.
      mBusy = true;
      const auto done = qScopeGuard([this] { mBusy = false; });
      ExactText::Set(mTestArea, text);
    }
    Run();
    return;
  }
  LoadTestText(text, [text, settings = PlainAreaDocument::SettingsOf(mTestArea), owner = thread()] {
    return PlainAreaDocument::Pasted{PlainAreaDocument::Make(text, settings, owner), 0};
  });
}

void RegExpUI::LoadTestText(const QString& text, std::function<PlainAreaDocument::Pasted()> make) {
  // Until the text is in, nothing typed may land in the text it replaces.
  if (!mTextLoading) {
    mTestWasReadOnly = mTestArea->isReadOnly();
    mTestArea->setReadOnly(true);
    mTextLoading = true;
  }
  mTextLoad->Run(std::move(make), [this, text](PlainAreaDocument::Pasted& made) {
    EndTextLoad();
    {
      mBusy = true;
      const auto done = qScopeGuard([this] { mBusy = false; });
      ExactText::Set(mTestArea, text, std::move(made.document));
      QTextCursor cursor = mTestArea->textCursor();
      cursor.setPosition(made.caret);
      mTestArea->setTextCursor(cursor);
    }
    Run();
  });
}

void RegExpUI::EndTextLoad() {
  if (!mTextLoading) return;
  mTextLoading = false;
  mTestArea->setReadOnly(mTestWasReadOnly);
}

void RegExpUI::Run() {
  if (mBusy) return;
  mBusy = true;
  const auto done = qScopeGuard([this] { mBusy = false; });

  const QString text = ExactText::Get(mTestArea);
  // The previous run's highlights go; the text and its undo history stay.
  // The listing and the result are each written once, when the run is done,
  // on every path: emptying a megabyte-sized result first would only double
  // its cost.
  mTestArea->setExtraSelections({});

  const QString pattern = ExactText::Get(mPatternField);
  const QString replacement = ExactText::Get(mReplaceField);
  const PatternRun::Options options{.ignoreCase = mIgnoreCaseCheck->isChecked(),
                                    .multiline = mMultilineCheck->isChecked(),
                                    .dotAll = mDotAllCheck->isChecked()};
  if (text.size() < BackgroundFrom) {
    // Whatever still runs was for an older text, pattern or option.
    mWork->Cancel();
    const PatternRun::Result result = PatternRun::Run(pattern, replacement, text, options, mLimits);
    Output listing{result.listing, false, std::nullopt}, replaced{result.replaced, false, std::nullopt};
    ShowRun(text, result, listing, replaced);
    return;
  }
  // Away from this thread each output is compared with what its area shows
  // and, when new, made ready for the area, so that taking in megabytes of
  // matches costs a swap.
  struct Ran {
    PatternRun::Result result;
    Output listing, replaced;
  };
  mWork->Run(
      [pattern, replacement, text, options, limits = mLimits, listingShown = mListingShown,
       replacedShown = mReplacedShown, listingTab = mMatchesArea->PreparationTabWidth(),
       resultTab = mResultArea->PreparationTabWidth()] {
        const auto prepare = [](Output& output, const QString& shown, std::optional<qint64> tabWidth) {
          output.unchanged = output.text == shown;
          // The area shares the output's characters with the string kept here.
          if (!output.unchanged && tabWidth) output.ready.emplace(output.text, *tabWidth);
        };
        Ran ran{PatternRun::Run(pattern, replacement, text, options, limits), {}, {}};
        ran.listing.text = ran.result.listing;
        ran.replaced.text = ran.result.replaced;
        prepare(ran.listing, listingShown, listingTab);
        prepare(ran.replaced, replacedShown, resultTab);
        return ran;
      },
      [this, text](Ran& ran) {
        // Nothing shown here changes the test text, but no change runs the
        // pattern while its run is shown.
        mBusy = true;
        const auto done = qScopeGuard([this] { mBusy = false; });
        ShowRun(text, ran.result, ran.listing, ran.replaced);
      });
}

void RegExpUI::ShowRun(const QString& text, const PatternRun::Result& result, Output& listing, Output& replaced) {
  if (!result.highlights.empty()) {
    // Ranges come as indexes into the exact text; the area counts a CR LF
    // pair as one position.
    const DocumentPositions positions(text);
    QTextCharFormat match, group;
    match.setForeground(kMatchColor);
    match.setFontWeight(QFont::Bold);
    group.setForeground(kGroupColor);
    QList<QTextEdit::ExtraSelection> marks;
    marks.reserve(static_cast<qsizetype>(result.highlights.size()));
    for (const PatternRun::Highlight& h : result.highlights) {
      QTextCursor cursor(mTestArea->document());
      cursor.setPosition(static_cast<int>(positions.At(h.start)));
      cursor.setPosition(static_cast<int>(positions.At(h.start + h.length)), QTextCursor::KeepAnchor);
      marks.append({cursor, h.group ? group : match});
    }
    // Each range would ask for its own repaint; one repaint of the whole
    // area afterwards is far cheaper.
    mTestArea->setUpdatesEnabled(false);
    mTestArea->setExtraSelections(marks);
    mTestArea->setUpdatesEnabled(true);
  }
  Show(mMatchesArea, mListingShown, listing);
  Show(mResultArea, mReplacedShown, replaced);
  SetStatus(result.status, result.isError);
}

// An output that would show the same text again keeps it, with the place
// the user scrolled to: a keystroke that changes no match (as most do while
// a pattern is typed) then costs no new text in a megabyte-sized area. New
// text is shown from its start.
void RegExpUI::Show(DerizeVizo::Editor* area, QString& shown, Output& output) {
  if (output.unchanged || output.text == shown) return;
  area->SetText(output.ready ? &*output.ready : nullptr, output.text);
  area->ResetScroll();
  shown = output.text;
}

void RegExpUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }
