// Start-up of trovik against a minimal page in the same browser engine: the two
// programs are started in turn, RUNS times each, on the current display; each
// reports its start-up marks (host/startup_marks.h) and is ended after its last.
// Prints the median times from start and trovik's over the minimal page's.
//   bench_host [RUNS [TROVIK]]   (beside trovik and startup_minimal_page;
//   TROVIK: another build of it, with its library and page beside it as built)
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "host/startup_marks.h"

namespace {

constexpr int kDefaultRuns = 10;
constexpr int kRunTimeoutMs = 60000;
// Lets the ended program's engine processes go before the next start.
constexpr unsigned kPauseBetweenRunsUs = 500000;
constexpr const char* kMinimalPage = "<!DOCTYPE html><html><body><p>Page</p></body></html>\n";

using Marks = std::map<std::string, double>;  // ms from start

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

QString Load() {
  QFile file(QStringLiteral("/proc/loadavg"));
  return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                        : QStringLiteral("?");
}

bool HasAll(const Marks& marks, const std::vector<std::string>& wanted) {
  return std::all_of(wanted.begin(), wanted.end(), [&](const std::string& w) { return marks.count(w) > 0; });
}

// Starts `program`, collects its marks until it has all `wanted`, then ends it. Empty when some never came.
Marks Run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
          const QString& folder, const std::vector<std::string>& wanted) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(folder);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setReadChannel(QProcess::StandardError);
  Marks marks;
  QByteArray told;
  const double start = NowMs();
  process.start(program, arguments);
  while (!HasAll(marks, wanted) && NowMs() - start < kRunTimeoutMs && process.state() != QProcess::NotRunning) {
    process.waitForReadyRead(100);
    while (process.canReadLine()) {
      const QByteArray line = process.readLine();
      told += line;
      const QList<QByteArray> words = line.trimmed().split(' ');
      if (words.size() == 3 && words[0] == "startup:") marks[words[1].toStdString()] = words[2].toDouble() - start;
    }
  }
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished();
  }
  if (!HasAll(marks, wanted)) {
    std::fprintf(stderr, "%s gave not all its marks; it said:\n%s%s\n", qPrintable(program), told.constData(),
                 process.readAllStandardError().constData());
    return {};
  }
  return marks;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MedianOf(const std::vector<Marks>& runs, const std::string& mark) {
  std::vector<double> values;
  for (const Marks& m : runs)
    if (m.count(mark)) values.push_back(m.at(mark));
  return Median(values);
}

void PrintRun(int index, const Marks& trovik, const Marks& minimal) {
  std::printf("run %2d  trovik", index);
  for (const auto& [mark, ms] : trovik) std::printf(" %s %.0f", mark.c_str(), ms);
  std::printf("  | minimal");
  for (const auto& [mark, ms] : minimal) std::printf(" %s %.0f", mark.c_str(), ms);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
  const QDir bin(QCoreApplication::applicationDirPath());
  const QString trovik = argc > 2 ? QString::fromLocal8Bit(argv[2]) : bin.filePath(QStringLiteral("trovik"));
  const QString minimal = bin.filePath(QStringLiteral("startup_minimal_page"));

  // A private class registry, and a folder without a device page: trovik takes the one beside it.
  QTemporaryDir work;
  const QString page = work.filePath(QStringLiteral("minimal.htm"));
  QFile file(page);
  if (!work.isValid() || !file.open(QIODevice::WriteOnly) || file.write(kMinimalPage) < 0) return 1;
  file.close();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(orvane::kStartupMarksVariable), QStringLiteral("1"));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), work.filePath(QStringLiteral("data")));
  environment.remove(QStringLiteral("ORVANE_VERBOSE"));
  // trovik quiets the engine's log itself; the minimal page is given the same.
  if (!environment.contains(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")))
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--log-level=3"));

  std::printf("trovik against a minimal page in the same browser engine, %d runs each in turn\n", runs);
  std::printf("load average before: %s\n", qPrintable(Load()));
  std::vector<Marks> trovikRuns, minimalRuns;
  // One round of each first, not counted: it fills the file cache.
  for (int i = 0; i <= runs; ++i) {
    const Marks t = Run(trovik, {}, environment, work.path(), {"shown", "loaded", "placed"});
    usleep(kPauseBetweenRunsUs);
    const Marks m = Run(minimal, {page}, environment, work.path(), {"shown", "loaded"});
    usleep(kPauseBetweenRunsUs);
    if (t.empty() || m.empty()) return 1;
    if (i == 0) continue;
    PrintRun(i, t, m);
    trovikRuns.push_back(t);
    minimalRuns.push_back(m);
  }
  std::printf("load average after: %s\n", qPrintable(Load()));

  struct Row {
    const char* label;
    const char* trovikMark;
    const char* minimalMark;
  };
  const Row rows[] = {
      {"window shown", "shown", "shown"},
      {"page loaded", "loaded", "loaded"},
      {"control placed / page loaded", "placed", "loaded"},
  };
  // The median of each round's own ratio too: a round's two runs share the machine's load of the moment.
  std::printf("\nmedians, ms from start        trovik  minimal  ratio  ratio of rounds\n");
  for (const Row& row : rows) {
    const double t = MedianOf(trovikRuns, row.trovikMark);
    const double m = MedianOf(minimalRuns, row.minimalMark);
    std::vector<double> ratios;
    for (size_t i = 0; i < trovikRuns.size(); ++i) {
      const Marks& tm = trovikRuns[i];
      const Marks& mm = minimalRuns[i];
      if (tm.count(row.trovikMark) && mm.count(row.minimalMark) && mm.at(row.minimalMark) > 0)
        ratios.push_back(tm.at(row.trovikMark) / mm.at(row.minimalMark));
    }
    std::printf("%-28s %8.0f %8.0f %6.2f %8.2f\n", row.label, t, m, m > 0 ? t / m : 0.0, Median(ratios));
  }
  return 0;
}
