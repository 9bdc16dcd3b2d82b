// The log's header in a Czech LC_TIME: the date is exactly what `date +%x`
// prints there, in a locale made for the test with localedef.
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "support/generated_locales.h"
#include "support/scoped_env.h"
#include "ui_fixture.h"

using namespace ui_testing;

namespace {

QString ShortDateOfDate() {
  QProcess date;
  date.start(QStringLiteral("date"), {QStringLiteral("+%x")});
  if (!date.waitForFinished(10000) || date.exitCode() != 0) return QStringLiteral("date failed");
  return QString::fromUtf8(date.readAllStandardOutput()).trimmed();
}

}  // namespace

class LocaleHeaderTest : public QObject {
  Q_OBJECT

 private slots:
  void HeaderCarriesTheCzechShortDate() {
    testing_support::GeneratedLocales locales({"cs_CZ"});
    testing_support::ScopedEnv env({{"LOCPATH", locales.locpath()},
                                    {"LC_ALL", std::nullopt},
                                    {"LC_TIME", "cs_CZ.UTF-8"}});
    const QString before = ShortDateOfDate();
    const auto window = ShowMainWindow();
    const QString after = ShortDateOfDate();
    // Czech writes 23.12.2026; anything else means the locale was not used.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{4}$")).match(after).hasMatch(),
             qPrintable(after));
    const QString header = LogLines(*window).value(0);
    const QString prefix = QStringLiteral("Log QOR Paper ");
    QVERIFY2(header.startsWith(prefix + before + QLatin1Char(' ')) ||
                 header.startsWith(prefix + after + QLatin1Char(' ')),
             qPrintable(header + QStringLiteral(" / date: ") + after));
    const QString time = header.section(QLatin1Char(' '), 4);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$")).match(time).hasMatch(),
             qPrintable(header));
  }
};

QTEST_MAIN(LocaleHeaderTest)
#include "locale_header_test.moc"
