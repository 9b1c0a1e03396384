// Help and About dialogs built from their templates: captions, exact texts, the OK button,
// geometry from dialog units, texts that show whole, and the program's pictures.
#include "qt/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace lk {
namespace {

struct TextCase {
  QString text;
  QRect du;
};

struct DialogCase {
  const char* name;
  int command;  // the menu command that opens it
  QString caption;
  QRect du;
  std::vector<TextCase> texts;
  QRect ok;
};

void PrintTo(const DialogCase& dialog, std::ostream* out) { *out << dialog.name; }

const DialogCase kDialogs[] = {
    {"DIALOG_1",
     109,
     "Frequency Analyses Help",
     {74, 14, 164, 43},
     {
         {"Analyze how many Times Numbers were drawn during Indicated Number of Draws.",
          {6, 3, 157, 18}},
     },
     {62, 24, 40, 18}},
    {"DIALOG_2",
     110,
     "Regression Analyses Help",
     {22, 14, 274, 151},
     {
         {"Analyze Frequency and Regression of Drawings for Indicated Number of Draws.",
          {6, 3, 264, 9}},
         {"Colored Text show Regression Factor, Correlation Coefficient, and Frequency (Expected "
          "Frequency in Brackets) of Drawing for Indicated Number.",
          {6, 16, 254, 18}},
         {"Each Color is attributed to a Particular Number of Tested Draws.", {6, 35, 213, 9}},
         {"Positive Regression Factor means Increasing the Number Drawing Frequency during Tested "
          "Drawings, Negative means Decreasing.",
          {6, 45, 259, 18}},
         {"Correlation Coefficient indicates how Closely the Line of Regression is Related to "
          "Actual Increasing or Decreasing of Drawing Frequency. In Brackets Correlation "
          "Coefficient shown in Percents. The Best Possible Correlation = 1 or -1 (100 %).",
          {6, 64, 265, 27}},
         {"Graphic Representation of Regression for Particular Set of Drawings is shown on Graph "
          "as a Colored Line. Vertical Lines show Actual Drawings.",
          {6, 92, 244, 18}},
         {"To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number "
          "to Test' Menu.",
          {6, 113, 250, 18}},
     },
     {117, 132, 40, 18}},
    {"DIALOG_3",
     111,
     "Conjunction Analyses Help",
     {68, 14, 182, 69},
     {
         {"Analyze how many Times Numbers were drawn with Particular Number during Indicated "
          "Number of Draws.",
          {6, 3, 177, 18}},
         {"Select Number to test by Clicking the Left Mouse Button over the Number or Vertical "
          "Line on Graph for that Number.",
          {6, 25, 164, 24}},
     },
     {71, 47, 40, 18}},
    {"DIALOG_4",
     112,
     "'OVERDUE' Chart Analyses Help",
     {67, 14, 186, 86},
     {
         {"Analyze which Numbers are 'OVERDUE' for Drawing and Should be drawn in Near Future, if "
          "there is a Tendency for the Frequencies to become 'Equal'.",
          {6, 3, 172, 26}},
         {"Numbers are rated from 0 to 10, 0 meaning very 'HOT' Number, drawn very Often Recently, "
          "and 10 meaning very 'COLD' Number, 'OVERDUE' for Drawing(?).",
          {6, 35, 180, 28}},
     },
     {73, 67, 40, 18}},
    {"DIALOG_5",
     113,
     "Frequency Chart Help",
     {67, 14, 187, 52},
     {
         {"Analyze Number of Times Numbers were drawn from Friday May 24, 1991 to Selected Date.",
          {6, 3, 175, 18}},
         {"First select End-Date for the Chart, then View the Chart.", {6, 24, 185, 9}},
     },
     {73, 34, 40, 18}},
    {"DIALOG_5A",
     1131,
     "Frequency Chart - Select Date Help",
     {65, 14, 191, 149},
     {
         {"Analyze Number of Times Numbers were drawn from Friday May 24, 1991 to Selected Date.",
          {6, 3, 172, 18}},
         {"First select End-Date for the Chart.", {6, 23, 118, 9}},
         {"To select Date:", {6, 35, 53, 9}},
         {"Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 Draws "
          "Back or Forward, or/and",
          {12, 47, 169, 27}},
         {"Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 "
          "Draw Ahead,8 Draws Ahead, to First Entered Draw (Friday May 24, 1991), or to Last "
          "Entered Draw.",
          {12, 73, 174, 36}},
         {"When Date is selected click on 'View Chart' Button to View the Chart.",
          {6, 115, 169, 18}},
     },
     {75, 131, 40, 18}},
    {"DIALOG_5B",
     1132,
     "Frequency Chart Help",
     {67, 14, 181, 42},
     {
         {"Analyze Number of Times Numbers were drawn from Friday May 24, 1991 to Selected Date.",
          {6, 3, 172, 18}},
     },
     {70, 23, 40, 18}},
    {"DIALOG_6",
     114,
     "'PATTERNS' Analyses Help",
     {63, 14, 197, 86},
     {
         {"Analyze 'Patterns' composed from Past 208 Draws.", {6, 3, 173, 9}},
         {"Each Small Vertical Magenta Line represents one Draw of a Number. Numbers are each in "
          "One Row of Magenta Lines. Indicated Number is Highlighted with Yellow Color.",
          {6, 17, 189, 27}},
         {"To change Indicated Number click the Left Mouse Button over the Row or Draw of "
          "Interest.",
          {6, 49, 184, 18}},
     },
     {78, 67, 40, 18}},
    {"DIALOG_7",
     115,
     "Enter New or Change Old Data Help",
     {95, 14, 132, 74},
     {
         {"Entering Numbers of New Draw or Changing Number(s) of Old Data.", {6, 3, 116, 18}},
         {"First Select Date for Input, then Enter New or Change Old Number(s), and Finally Save "
          "the Input.",
          {6, 25, 123, 27}},
     },
     {46, 54, 40, 18}},
    {"DIALOG_7A",
     1151,
     "Enter New or Change Old Data - Select Date Help",
     {57, 14, 207, 112},
     {
         {"Enter New or Change Old Number(s) (up to 208 Draws Back).", {6, 3, 198, 9}},
         {"First select Date for Changes.", {6, 16, 102, 9}},
         {"To select Date:", {17, 29, 58, 9}},
         {"Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 "
          "Draw Ahead, 8 Draws Ahead, or to Last Entered Draw.",
          {17, 42, 177, 27}},
         {"When Date is selected click on 'Enter/Change Data' Button to do the Input.",
          {6, 74, 192, 18}},
     },
     {83, 92, 40, 18}},
    {"DIALOG_7B",
     1152,
     "Enter New or Change Old Data Help",
     {19, 14, 280, 121},
     {
         {"Enter New or Change Old Numbers for Selected Date.", {6, 3, 181, 9}},
         {"New Numbers: to enter Number click Left Mouse Button over the Number. Selected Number "
          "will be inside Red Rectangle.",
          {6, 17, 250, 18}},
         {"Old Numbers: to change Number First deselect Unwanted Number by clicking Left Mouse "
          "Button over the Number. Red Rectangle should disappear. Select New Number by Clicking "
          "Left Mouse Button over Desired Number.",
          {6, 38, 262, 27}},
         {"Selected Number will be Inside a Red Rectangle.", {6, 62, 260, 9}},
         {"When done, and Input is Valid, Message: 'Data is VALID and CAN be Saved' appears. Now, "
          "save New Input by Clicking 'Save New Data and Exit' (top) Button. To abandon Entering "
          "just Click 'Exit without Saving' Button.",
          {6, 74, 265, 27}},
     },
     {120, 103, 40, 18}},
    {"DIALOG_8",
     116,
     "Archives and Trend Graph Help",
     {86, 14, 149, 63},
     {
         {"Analyze Frequency Trend Graph of Number Drawing from Selected Date.", {6, 3, 143, 18}},
         {"First select Start-Date for Graph, then View the Graph.", {6, 24, 140, 18}},
     },
     {54, 42, 40, 18}},
    {"DIALOG_8A",
     1161,
     "Archives and Trend Graph - Select Date Help",
     {65, 14, 190, 151},
     {
         {"Analyze Frequency Trend of Numbers Drawing from Selected Date.", {6, 3, 170, 18}},
         {"First select Start-Date for the Graph.", {6, 27, 122, 9}},
         {"To select Date:", {6, 39, 57, 9}},
         {"Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 Draws "
          "Back or Forward, or/and",
          {10, 49, 165, 27}},
         {"Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 "
          "Draw Ahead, 8 Draws Ahead, to First Entered Draw (Friday May 24, 1991), or to the Last "
          "Entered Draw.",
          {10, 74, 174, 36}},
         {"When Date is Selected click on 'View Graph' Button to View the Graph.",
          {6, 112, 167, 18}},
     },
     {75, 130, 40, 18}},
    {"DIALOG_8B",
     1162,
     "Trend Graph Help",
     {76, 14, 169, 102},
     {
         {"Graph shows Frequency Trend of Number Drawing between two Indicated Dates.",
          {6, 3, 141, 17}},
         {"When Red Line goes Up, it means the Frequency of Drawing a Particular Number was "
          "Increasing, when it goes Down, Frequency was Decreasing.",
          {6, 25, 164, 27}},
         {"To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number "
          "to Test' Menu.",
          {6, 55, 128, 27}},
     },
     {64, 83, 40, 18}},
    {"DIALOG_9",
     117,
     "Skipping Habit Table Help",
     {54, 14, 217, 117},
     {
         {"Analyze Skipping Habit of Drawing of Particular Number during Indicated Number of "
          "Draws.",
          {6, 4, 205, 18}},
         {"Select Number of Draws from 'Draws to Test' Pop-Up Menu.", {6, 27, 195, 9}},
         {"Possible Selections:", {6, 40, 71, 9}},
         {"1. Past 208 Draws", {82, 40, 62, 9}},
         {"2. Past 104 Draws", {152, 40, 63, 9}},
         {"3. Past 52 Draws", {15, 52, 59, 9}},
         {"4. Past 26 Draws", {82, 52, 60, 9}},
         {"5. Past 13 Draws", {152, 52, 60, 9}},
         {"6. Since Friday May 24, 1991", {15, 64, 101, 9}},
         {"To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number "
          "to Test' Menu.",
          {6, 77, 200, 18}},
     },
     {88, 96, 40, 18}},
    {"DIALOG_0",
     118,
     "Random Number Generator Help",
     {79, 14, 163, 61},
     {
         {"Generate a Set of 5 Random Numbers.", {6, 3, 129, 9}},
         {"To generate New Set of Random Numbers click on 'Generate New Random Numbers' Button.",
          {6, 16, 155, 18}},
     },
     {61, 38, 40, 18}},
    {"ABOUT",
     12,
     "About ",
     {79, 14, 164, 145},
     {
         {"Larkstead 'Vorrel 5' Lottery Analyzer", {13, 15, 137, 9}},
         {"for MS-Windows 3.0 and Up", {32, 64, 100, 10}},
     },
     {62, 121, 40, 18}},
};

// Sets the application font for the life of the object; dialogs take it as theirs.
class ScopedAppFont {
 public:
  explicit ScopedAppFont(const QFont& font) : saved_(QApplication::font()) {
    QApplication::setFont(font);
  }
  ~ScopedAppFont() { QApplication::setFont(saved_); }

 private:
  QFont saved_;
};

QFont PixelFont(const char* family, int pixels) {
  QFont font(family);
  font.setPixelSize(pixels);
  return font;
}

int RoundedX(int du, QSize base) { return (du * base.width() + 2) / 4; }
int RoundedY(int du, QSize base) { return (du * base.height() + 4) / 8; }

// A control's place in pixels for `base` pixels per 4 units across and 8 down, its edges
// rounded to the nearest pixel.
QRect ToPixels(const QRect& du, QSize base) {
  return QRect(QPoint(RoundedX(du.left(), base), RoundedY(du.top(), base)),
               QPoint(RoundedX(du.left() + du.width(), base) - 1,
                      RoundedY(du.top() + du.height(), base) - 1));
}

// Liberation Sans at 14 pixels: 8 pixels wide on average, lines 16.1 pixels apart.
const QSize kLiberation14Base(8, 17);

// The texts of a dialog in creation order, without the icon's label.
std::vector<QLabel*> TextLabels(QDialog& dialog) {
  std::vector<QLabel*> labels;
  for (QLabel* label : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (label->pixmap().isNull()) labels.push_back(label);
  }
  return labels;
}

// A window standing in for the owner: its client area lies 20 pixels under its top edge,
// where a menu bar would be.
class OwnerWindow {
 public:
  OwnerWindow() : client_(new QWidget(&window_)) {
    window_.setGeometry(40, 30, 640, 460);
    client_->setGeometry(0, 20, 638, 440);
    window_.show();
  }
  QWidget* client() { return client_; }
  QWidget* window() { return &window_; }

 private:
  QWidget window_;
  QWidget* client_;
};

// Grey of the dialogs' background: what a label's pixel is where the text left no ink.
bool IsInk(QRgb pixel, QRgb background) { return pixel != background; }

// The ink of `label`'s text as it would show with unlimited height, in dialog coordinates.
std::vector<QPoint> FullInk(const QLabel& label) {
  QLabel free_label;
  free_label.setFont(label.font());
  free_label.setTextFormat(Qt::PlainText);
  free_label.setWordWrap(true);
  free_label.setAlignment(label.alignment());
  free_label.setText(label.text());
  free_label.setFixedSize(label.width(), 4000);
  const QImage image = free_label.grab().toImage();
  const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
  std::vector<QPoint> ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (IsInk(image.pixel(x, y), background)) ink.push_back(label.pos() + QPoint(x, y));
    }
  }
  return ink;
}

class DialogTemplateTest : public ::testing::TestWithParam<DialogCase> {
 protected:
  // Near the character cell the templates were laid out for, so that none needs widening.
  ScopedAppFont font_{PixelFont("Liberation Sans", 14)};
  OwnerWindow owner_;
};

TEST_P(DialogTemplateTest, BuildsWithCaptionTextsAndOkButton) {
  const DialogCase& expected = GetParam();
  const std::unique_ptr<QDialog> dialog = BuildDialog(expected.name, owner_.client());
  ASSERT_NE(dialog, nullptr);
  const QSize base = kLiberation14Base;
  ASSERT_EQ(DialogBaseUnits(expected.name, dialog->font()), base);

  EXPECT_EQ(dialog->windowTitle(), expected.caption);
  EXPECT_TRUE(dialog->isModal());
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  EXPECT_EQ(dialog->size(),
            QSize(RoundedX(expected.du.width(), base), RoundedY(expected.du.height(), base)));
  EXPECT_FALSE(dialog->windowFlags() & Qt::WindowContextHelpButtonHint);
  EXPECT_TRUE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
  // Placed relative to the owner's client area, not to its frame or to the screen.
  EXPECT_EQ(dialog->pos(), QPoint(40, 50) + QPoint(RoundedX(expected.du.x(), base),
                                                   RoundedY(expected.du.y(), base)));

  const std::vector<QLabel*> labels = TextLabels(*dialog);
  ASSERT_EQ(labels.size(), expected.texts.size());
  const bool centred = expected.caption == "About ";
  for (size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(expected.texts[i].text.toStdString());
    EXPECT_EQ(labels[i]->text(), expected.texts[i].text);
    EXPECT_EQ(labels[i]->textFormat(), Qt::PlainText);
    EXPECT_TRUE(labels[i]->wordWrap());
    EXPECT_EQ(labels[i]->alignment(), (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    // A text never reaches past the dialog's edge, where it could not be seen.
    EXPECT_EQ(labels[i]->geometry(),
              ToPixels(expected.texts[i].du, base).intersected(dialog->rect()));
  }

  // Kept above its owner, yet not its child: the owner going first must not delete it.
  EXPECT_EQ(dialog->parent(), nullptr);
  dialog->show();
  ASSERT_NE(dialog->windowHandle(), nullptr);
  EXPECT_EQ(dialog->windowHandle()->transientParent(), owner_.window()->windowHandle());

  const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons[0]->text(), "OK");
  EXPECT_EQ(buttons[0]->objectName(), "1");
  EXPECT_EQ(buttons[0]->property("id").toInt(), 1);
  EXPECT_EQ(buttons[0]->geometry(), ToPixels(expected.ok, base));
}

enum class Closer { kOkButton, kEscape, kCloseBox };

TEST_P(DialogTemplateTest, OkAcceptsEscapeAndCloseBoxClose) {
  const std::tuple<Closer, QDialog::DialogCode> closers[] = {
      {Closer::kOkButton, QDialog::Accepted},
      {Closer::kEscape, QDialog::Rejected},
      {Closer::kCloseBox, QDialog::Rejected}};
  for (const auto& [closer, result] : closers) {
    SCOPED_TRACE(static_cast<int>(closer));
    const std::unique_ptr<QDialog> dialog = BuildDialog(GetParam().name, owner_.client());
    ASSERT_NE(dialog, nullptr);
    dialog->setResult(-1);
    dialog->show();
    ASSERT_TRUE(dialog->isVisible());
    switch (closer) {
      case Closer::kOkButton:
        QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
        break;
      case Closer::kEscape:
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        break;
      case Closer::kCloseBox:
        dialog->close();
        break;
    }
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), result);
  }
}

INSTANTIATE_TEST_SUITE_P(AllTemplates, DialogTemplateTest, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

// Fonts other than the one the layouts were made for, the system's default among them.
const std::function<QFont()> kFonts[] = {
    [] { return QApplication::font(); },
    [] { return PixelFont("Liberation Sans", 14); },
    [] { return PixelFont("Liberation Sans", 16); },
    [] { return PixelFont("DejaVu Sans", 13); },
    [] { return PixelFont("DejaVu Sans", 16); },
    [] { return PixelFont("Nimbus Sans", 15); },
};

class DialogTextFitTest
    : public ::testing::TestWithParam<std::tuple<DialogCase, int /* font index */>> {};

TEST_P(DialogTextFitTest, TextsShowWholeAndApart) {
  const auto& [expected, font_index] = GetParam();
  const ScopedAppFont font(kFonts[font_index]());
  const std::unique_ptr<QDialog> dialog = BuildDialog(expected.name, nullptr);
  ASSERT_NE(dialog, nullptr);
  const QRect client = dialog->rect();
  std::vector<QRect> solid;  // the button and the icon
  for (QWidget* widget : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const auto* label = qobject_cast<QLabel*>(widget);
    if (qobject_cast<QPushButton*>(widget) || (label != nullptr && !label->pixmap().isNull())) {
      EXPECT_TRUE(client.contains(widget->geometry())) << widget->metaObject()->className();
      solid.push_back(widget->geometry());
    }
  }

  std::set<std::pair<int, int>> inked;
  for (QLabel* label : TextLabels(*dialog)) {
    SCOPED_TRACE(label->text().toStdString());
    const QRect shown = label->geometry().intersected(client);
    const std::vector<QPoint> ink = FullInk(*label);
    ASSERT_FALSE(ink.empty());
    for (const QPoint& point : ink) {
      ASSERT_TRUE(shown.contains(point)) << "cut off at " << point.x() << "," << point.y();
      for (const QRect& rect : solid) ASSERT_FALSE(rect.contains(point)) << "under a control";
      ASSERT_TRUE(inked.insert({point.x(), point.y()}).second) << "over another text";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllTemplatesAndFonts, DialogTextFitTest,
                         ::testing::Combine(::testing::ValuesIn(kDialogs),
                                            ::testing::Range(0,
                                                             static_cast<int>(std::size(kFonts)))),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_font" +
                                  std::to_string(std::get<1>(info.param));
                         });

TEST(DialogUnitsTest, ConvertWithTheFontsCharacterCellRoundingToNearest) {
  struct Case {
    int pixels;  // Liberation Sans
    const char* name;
    QSize base;
    QSize size;
    QRect ok;
  };
  const Case cases[] = {
      // Lines 16.1 pixels apart take 17; 43 * 17 / 8 = 91.4 rounds down, the OK button's
      // bottom edge 42 * 17 / 8 = 89.25 too.
      {14, "DIALOG_1", {8, 17}, {328, 91}, {124, 51, 80, 38}},
      // 43 * 15 / 8 = 80.6 rounds up; the OK button from 45 to 78.75, rounded 79.
      {13, "DIALOG_1", {8, 15}, {328, 81}, {124, 45, 80, 34}},
      // 274 * 7 / 4 = 479.5 and 117 * 7 / 4 = 204.75 round up, 151 * 14 / 8 = 264.25 down.
      {12, "DIALOG_2", {7, 14}, {480, 264}, {205, 231, 70, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pixels) + " " + c.name);
    const ScopedAppFont font(PixelFont("Liberation Sans", c.pixels));
    ASSERT_EQ(QFontMetrics(QApplication::font()).averageCharWidth(), c.base.width());
    EXPECT_EQ(DialogBaseUnits(c.name, QApplication::font()), c.base);
    const std::unique_ptr<QDialog> dialog = BuildDialog(c.name, nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), c.size);
    EXPECT_EQ(dialog->findChild<QPushButton*>("1")->geometry(), c.ok);
  }
}

// Whether every text of `dialog` wraps into its rectangle, cut to the dialog, at `base`.
bool FitsAt(const DialogCase& dialog, QSize base, const QFontMetrics& metrics) {
  const QRect client(0, 0, RoundedX(dialog.du.width(), base), RoundedY(dialog.du.height(), base));
  for (const TextCase& text : dialog.texts) {
    const QRect shown = ToPixels(text.du, base).intersected(client);
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, shown.width(), 4000), Qt::TextWordWrap, text.text);
    if (needed.width() > shown.width() || needed.height() > shown.height()) return false;
  }
  return true;
}

TEST(DialogUnitsTest, WideFontWidensTheDialogJustEnough) {
  // DejaVu Sans runs wider than its average character width suggests.
  const ScopedAppFont font(PixelFont("DejaVu Sans", 14));
  const QFontMetrics metrics(QApplication::font());
  int widened = 0;
  for (const DialogCase& dialog : kDialogs) {
    SCOPED_TRACE(dialog.name);
    const QSize base = DialogBaseUnits(dialog.name, QApplication::font());
    // Lines 16.3 pixels apart take 17.
    EXPECT_EQ(base.height(), 17);
    ASSERT_GE(base.width(), metrics.averageCharWidth());
    EXPECT_TRUE(FitsAt(dialog, base, metrics));
    if (base.width() > metrics.averageCharWidth()) {
      ++widened;
      EXPECT_FALSE(FitsAt(dialog, base - QSize(1, 0), metrics));
    }
  }
  EXPECT_GT(widened, 0);
}

TEST(AboutBoxTest, CentredTextsIconAndBlackFrame) {
  const ScopedAppFont font(PixelFont("Liberation Sans", 14));
  const std::unique_ptr<QDialog> about = BuildDialog("ABOUT", nullptr);
  ASSERT_NE(about, nullptr);
  const QImage image = about->grab().toImage();
  const QRgb grey = image.pixel(2, 2);
  ASSERT_NE(grey, qRgb(0, 0, 0));

  for (const char* id : {"102", "103"}) {
    SCOPED_TRACE(id);
    const auto* label = about->findChild<QLabel*>(id);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
    int left = label->width();
    int right = -1;
    for (const QPoint& point : FullInk(*label)) {
      left = std::min(left, point.x() - label->x());
      right = std::max(right, point.x() - label->x());
    }
    ASSERT_GE(right, left);
    EXPECT_LE(std::abs(left - (label->width() - 1 - right)), 2) << left << " " << right;
  }

  // The icon at its natural size, centred on its 16 x 16 unit place at (74, 40).
  QLabel* icon = nullptr;
  for (QLabel* label : about->findChildren<QLabel*>()) {
    if (!label->pixmap().isNull()) icon = label;
  }
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
  const QRect place = ToPixels(QRect(74, 40, 16, 16), kLiberation14Base);
  EXPECT_EQ(icon->geometry().center(), place.center());
  const QImage picture(":/resources/lk_icon.png");
  const QPoint origin =
      icon->geometry().topLeft() + QPoint((icon->width() - 32) / 2, (icon->height() - 32) / 2);
  int opaque = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (qAlpha(picture.pixel(x, y)) != 255) continue;
      ++opaque;
      ASSERT_EQ(image.pixel(origin + QPoint(x, y)), picture.pixel(x, y)) << x << "," << y;
    }
  }
  EXPECT_GT(opaque, 500);

  // The frame: a one-pixel black outline of (8, 8) 147 x 106 units, nothing inside it black
  // next to the outline.
  const QRect frame = ToPixels(QRect(8, 8, 147, 106), kLiberation14Base);
  for (const QPoint& edge :
       {QPoint(frame.center().x(), frame.top()), QPoint(frame.center().x(), frame.bottom()),
        QPoint(frame.left(), frame.center().y()), QPoint(frame.right(), frame.center().y()),
        frame.topLeft(), frame.bottomRight()}) {
    EXPECT_EQ(image.pixel(edge), qRgb(0, 0, 0)) << edge.x() << "," << edge.y();
  }
  EXPECT_EQ(image.pixel(frame.center().x(), frame.top() + 1), grey);
  EXPECT_EQ(image.pixel(frame.left() + 1, frame.center().y()), grey);
  EXPECT_EQ(image.pixel(frame.center().x(), frame.top() - 1), grey);
}

TEST(RunDialogTemplateTest, RunsModallyUntilOk) {
  OwnerWindow owner;
  QString shown_caption;
  bool was_modal = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    shown_caption = dialog->windowTitle();
    was_modal = dialog->isModal() && dialog->isVisible();
    QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
  });
  RunDialogTemplate("dialog_5b", owner.client());
  EXPECT_TRUE(was_modal);
  EXPECT_EQ(shown_caption, "Frequency Chart Help");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(RunDialogTemplateTest, UnknownTemplateShowsNothing) {
  for (const char* name : {"", "DIALOG", "DIALOG_10", "DIALOG_5C", "MENU1", "LK"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(BuildDialog(name, nullptr), nullptr);
    EXPECT_TRUE(DialogBaseUnits(name, QApplication::font()).isEmpty());
    bool opened = false;
    // Should a dialog open after all, close it so that the test ends.
    QTimer::singleShot(0, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        opened = true;
        modal->close();
      }
    });
    RunDialogTemplate(name, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(opened);
  }
}

TEST(ShowMessageBoxTest, PlainTextWithOneOkButton) {
  OwnerWindow owner;
  const QString text = "Cannot save <draws.dat>: disk full & more";
  QString title;
  QString shown_text;
  qsizetype buttons = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    title = box->windowTitle();
    shown_text = box->text();
    buttons = box->buttons().size();
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  ShowMessageBox(owner.client(), "Saving failed", text);
  EXPECT_EQ(title, "Saving failed");
  EXPECT_EQ(shown_text, text);
  EXPECT_EQ(buttons, 1);
}

// The 16 colours of a VGA display.
const std::array<QRgb, 16> kVga = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)};

std::uint32_t Le(const QByteArray& bytes, int at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

TEST(ProgramPicturesTest, LogoIsA16ColourBitmapOf186By180) {
  QFile file(":/resources/logo.bmp");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_GE(bytes.size(), 118);
  EXPECT_EQ(bytes.left(2), "BM");
  EXPECT_EQ(Le(bytes, 18, 4), 186u);
  EXPECT_EQ(Le(bytes, 22, 4), 180u);
  EXPECT_EQ(Le(bytes, 28, 2), 4u);  // bits per pixel
  EXPECT_EQ(Le(bytes, 30, 4), 0u);  // uncompressed
  EXPECT_EQ(Le(bytes, 2, 4), static_cast<std::uint32_t>(bytes.size()));
  for (int i = 0; i < 16; ++i) {
    const int at = 54 + 4 * i;
    EXPECT_EQ(qRgb(static_cast<std::uint8_t>(bytes[at + 2]),
                   static_cast<std::uint8_t>(bytes[at + 1]), static_cast<std::uint8_t>(bytes[at])),
              kVga[i])
        << i;
  }

  const QImage logo(":/resources/logo.bmp");
  ASSERT_EQ(logo.size(), QSize(186, 180));
  std::set<QRgb> colours;
  for (int y = 0; y < logo.height(); ++y) {
    for (int x = 0; x < logo.width(); ++x) colours.insert(logo.pixel(x, y) | 0xFF000000u);
  }
  for (QRgb colour : colours) {
    EXPECT_NE(std::find(kVga.begin(), kVga.end(), colour), kVga.end()) << std::hex << colour;
  }
  EXPECT_GE(colours.size(), 6u);
}

TEST(ProgramPicturesTest, IconIsA32By32BallOnATransparentGround) {
  const QImage icon(":/resources/lk_icon.png");
  ASSERT_EQ(icon.size(), QSize(32, 32));
  ASSERT_TRUE(icon.hasAlphaChannel());
  for (const QPoint& corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)}) {
    EXPECT_EQ(qAlpha(icon.pixel(corner)), 0);
  }
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb pixel = icon.pixel(x, y);
      if (qAlpha(pixel) == 0) continue;
      ASSERT_EQ(qAlpha(pixel), 255);
      EXPECT_NE(std::find(kVga.begin(), kVga.end(), pixel), kVga.end()) << x << "," << y;
    }
  }
  EXPECT_EQ(qAlpha(icon.pixel(16, 16)), 255);
  EXPECT_FALSE(QIcon(":/resources/lk_icon.png").isNull());
}

}  // namespace
}  // namespace lk
