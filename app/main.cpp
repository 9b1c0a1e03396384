// Program entry: the Qt application and the Lottery Analyzer on it.
#include <QApplication>
#include <QIcon>

#include "app/lottery_app.h"
#include "qt/screen_scale.h"

int main(int /*argc*/, char** argv) {
  // A fractional scale would draw canvas pixels as a mix of 1- and 2-pixel rows.
  lk::UseWholeScaleFactors();
  // The program reads no arguments: Qt gets only the program name.
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QApplication app(qt_argc, qt_argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Larkstead"));
  QCoreApplication::setApplicationName(QStringLiteral("LotteryAnalyzer"));
  QGuiApplication::setDesktopFileName(QStringLiteral(LK_DESKTOP_ID));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/lk_icon.png")));
  lk::LotteryApp lottery;
  return lottery.Run();
}
