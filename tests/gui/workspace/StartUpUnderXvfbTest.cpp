// The real program started on a virtual X server shows its main window. Runs only where
// xvfb-run and the built program are at hand.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(StartUp, TheProgramShowsItsMainWindowUnderXvfb) {
  const QString program =
      QFileInfo(QCoreApplication::applicationDirPath() + "/../src/app/tessaly").absoluteFilePath();
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty() || !QFileInfo(program).isExecutable())
    GTEST_SKIP() << "needs xvfb-run and " << program.toStdString();
  QProcess check;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("TESSALY_PROGRAM", program);
  env.remove("QT_QPA_PLATFORM");
  check.setProcessEnvironment(env);
  check.start(QString(TESSALY_SOURCE_DIR) + "/scripts/check-startup", {});
  ASSERT_TRUE(check.waitForFinished(60000));
  EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
}
