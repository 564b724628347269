// The Linux page services as the program ships them, against a desktop of
// the test's own whose default application for text/html is a recorder,
// without a session bus: what the opener reports for each way the
// application can end, what the application is started with (the path as
// one argument, field codes, the launch token), and that a lookup that
// never returns holds up nothing. The roads through the document portal are
// run end to end in tests/x11/page_handlers.sh.
#include "platform/xdg/xdg_page_services.h"

#include "content/example_pages.h"
#include "tests/support/fake_browser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

using quillora::app::ActivationToken;
using quillora::testing::FakeBrowser;
using quillora::testing::fakeBrowser;
using Protocol = quillora::app::ActivationToken::Protocol;
using quillora::xdg::HtmlOpener;
using quillora::xdg::XdgPageServices;

namespace {

// The bytes a file: URI stands for.
std::string decodedUri(const std::string& uri) {
    std::string out;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size()) {
            out += static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += uri[i];
        }
    }
    return out;
}

// Every byte of the path, as a URI that a shell or a browser would not take
// apart: no space, quote or '#', each '%' an escape.
bool isUriOf(const std::string& uri, const std::string& path) {
    return uri.starts_with("file:///") && uri.find_first_of(" \"'#") == std::string::npos &&
           decodedUri(uri) == "file://" + path;
}

// A token the test gives, which records how it was waited for.
// The threads of this process whose name begins with `prefix`: all of them
// for an empty one.
int threadsNamed(const std::string& prefix) {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (prefix.empty() || (std::getline(comm, name) && name.rfind(prefix, 0) == 0))
            ++count;
    }
    return count;
}

class GivenActivation : public quillora::app::PendingActivation {
  public:
    explicit GivenActivation(std::optional<ActivationToken> token,
                             std::function<void()> whenWaited = {})
        : token_(std::move(token)), whenWaited_(std::move(whenWaited)) {}
    std::optional<ActivationToken> wait(std::chrono::milliseconds) override {
        thread = std::this_thread::get_id();
        if (whenWaited_)
            whenWaited_();
        ++waits;
        return token_;
    }
    std::atomic<int> waits{0};
    std::thread::id thread;

  private:
    std::optional<ActivationToken> token_;
    std::function<void()> whenWaited_;
};

// What this process writes to standard error while it lives.
class StandardErrorCapture {
  public:
    StandardErrorCapture() : saved_(::dup(STDERR_FILENO)) {
        if (::pipe2(channel_, O_NONBLOCK | O_CLOEXEC) == 0)
            ::dup2(channel_[1], STDERR_FILENO);
    }
    ~StandardErrorCapture() {
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        ::close(channel_[0]);
        ::close(channel_[1]);
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    QByteArray taken() const {
        QByteArray all;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(channel_[0], buffer, sizeof buffer)) > 0)
            all.append(buffer, n);
        return all;
    }

  private:
    int saved_;
    int channel_[2] = {-1, -1};
};

} // namespace

class XdgPageServicesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::string page_;

    // Opens the page and waits, bounded, for the one answer; nothing when
    // there was none, or more than one.
    std::optional<bool>
    openAndWait(quillora::app::PageServices& pages,
                std::shared_ptr<quillora::app::PendingActivation> activation = nullptr) {
        std::optional<bool> answer;
        int answers = 0;
        pages.openPage(quillora::ui::PathText(page_), std::move(activation), [&](bool opened) {
            answer = opened;
            ++answers;
        });
        QElapsedTimer clock;
        clock.start();
        while (!answer && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // No second answer comes later.
        QTest::qWait(200);
        if (answers != 1)
            return std::nullopt;
        return answer;
    }

    // The one start of the recorder since the last clear.
    std::optional<FakeBrowser::Start> onlyStart() {
        const std::vector<FakeBrowser::Start> starts = fakeBrowser().starts();
        if (starts.size() != 1)
            return std::nullopt;
        return starts.front();
    }

    // A script whose interpreter is missing as the default application.
    bool installBrokenProgram() {
        const QString broken = dir_->filePath(QStringLiteral("broken-program"));
        QFile script(broken);
        if (!script.open(QIODevice::WriteOnly))
            return false;
        script.write("#!/nonexistent/interpreter\n");
        script.close();
        fakeBrowser().installProgram(broken.toStdString(), "%f");
        return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

  private slots:
    void initTestCase() {
        fakeBrowser();
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        // What a shell or a URL would take apart; the handler must get it
        // byte for byte.
        page_ = (dir_->path() + "/100% #1 'q' \"x\" \xC3\xA4 -rf.html").toStdString();
        QFile file(QString::fromStdString(page_));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<HTML></HTML>");
    }

    void init() { fakeBrowser().clear(); }

    // A recorder still running is ended by its process id: it is a child of
    // this process that has not been reaped, so the id is still its own.
    void cleanup() {
        for (const pid_t pid : fakeBrowser().pids()) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            const QList<QByteArray> fields =
                stat.open(QIODevice::ReadOnly) ? stat.readAll().split(' ') : QList<QByteArray>();
            if (fields.size() > 3 && fields[3].toInt() == ::getpid())
                ::kill(pid, SIGTERM);
        }
        fakeBrowser().install();
    }

    // done(true) for an application that exits successfully or is still
    // running after the settle time; done(false) for one that fails within
    // it, or that cannot be started.
    void reportsHowTheApplicationEnded_data() {
        QTest::addColumn<QByteArray>("then");  // empty: no program
        QTest::addColumn<QByteArray>("entry"); // extra desktop entry lines
        QTest::addColumn<bool>("opened");
        QTest::newRow("exits successfully") << QByteArray("exit 0") << QByteArray() << true;
        QTest::newRow("exits with failure") << QByteArray("exit 3") << QByteArray() << false;
        QTest::newRow("killed by a signal") << QByteArray("kill -KILL $$") << QByteArray() << false;
        QTest::newRow("still running after the settle time")
            << QByteArray("exec sleep 3") << QByteArray() << true;
        QTest::newRow("a snap, without a bus")
            << QByteArray("exit 0") << QByteArray("X-SnapInstanceName=browser\n") << true;
        QTest::newRow("program missing") << QByteArray() << QByteArray() << false;
    }
    void reportsHowTheApplicationEnded() {
        QFETCH(QByteArray, then);
        QFETCH(QByteArray, entry);
        QFETCH(bool, opened);
        fakeBrowser().install("%f", then.isEmpty() ? "exit 0" : then.toStdString(),
                              entry.toStdString());
        if (then.isEmpty())
            fakeBrowser().removeProgram();
        XdgPageServices pages({2000, 500, 5000});

        const std::optional<bool> answer = openAndWait(pages);

        QVERIFY2(answer.has_value(), "no single answer");
        QCOMPARE(*answer, opened);
        if (!then.isEmpty()) {
            const std::optional<FakeBrowser::Start> start = onlyStart();
            QVERIFY(start);
            QCOMPARE(start->arguments, std::vector<std::string>{page_});
            QVERIFY(start->read);
        }
    }

    // With QUILLORA_DEBUG set, a handler that did not open the page says
    // why on standard error: its entry's id and GLib's reason when it could
    // not be started, its exit status or signal when it failed before the
    // page counted as opened. Without the variable, or for a handler that
    // does open the page, nothing is said.
    void tellsWhyAHandlerFailed_data() {
        QTest::addColumn<QByteArray>("entry"); // "broken": a program that cannot run
        QTest::addColumn<QByteArray>("then");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QByteArrayList>("said"); // all in the one line; none: nothing
        const QByteArray id = "quillora: recorder.desktop ";
        // No terminal on the PATH: GIO refuses the start, with its reason.
        const QByteArray terminal = "Terminal=true\n";
        QTest::newRow("needs a terminal where there is none")
            << terminal << QByteArray("exit 0") << true
            << QByteArrayList{id + "could not be started: ", "terminal"};
        // GIO starts it through its launch helper, which fails to run it.
        QTest::newRow("interpreter missing")
            << QByteArray("broken") << QByteArray() << true
            << QByteArrayList{id + "ended with exit status 255 before the page was open"};
        QTest::newRow("exit status 3")
            << QByteArray() << QByteArray("exit 3") << true
            << QByteArrayList{id + "ended with exit status 3 before the page was open"};
        QTest::newRow("killed") << QByteArray() << QByteArray("kill -KILL $$") << true
                                << QByteArrayList{id + "was ended by signal 9 (KILL)"};
        QTest::newRow("opened") << QByteArray() << QByteArray("exit 0") << true << QByteArrayList{};
        QTest::newRow("failing after the settle time")
            << QByteArray() << QByteArray("sleep 1; exit 3") << true << QByteArrayList{};
        QTest::newRow("needs a terminal, QUILLORA_DEBUG unset")
            << terminal << QByteArray("exit 0") << false << QByteArrayList{};
        QTest::newRow("exit status 3, QUILLORA_DEBUG unset")
            << QByteArray() << QByteArray("exit 3") << false << QByteArrayList{};
    }
    void tellsWhyAHandlerFailed() {
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, then);
        QFETCH(bool, debug);
        QFETCH(QByteArrayList, said);
        if (entry == "broken")
            QVERIFY(installBrokenProgram());
        else
            fakeBrowser().install("%f", then.toStdString(), entry.toStdString());
        const QByteArray path = qgetenv("PATH");
        if (entry.startsWith("Terminal"))
            qputenv("PATH", QFile::encodeName(dir_->path()));
        if (debug)
            qputenv("QUILLORA_DEBUG", "1");
        XdgPageServices pages({2000, 300, 5000});
        QByteArray output;
        {
            const StandardErrorCapture capture;
            openAndWait(pages);
            // The late failure ends too, and says nothing either.
            if (then.startsWith("sleep"))
                QTest::qWait(1200);
            output = capture.taken();
        }
        qunsetenv("QUILLORA_DEBUG");
        qputenv("PATH", path);

        if (said.isEmpty()) {
            QCOMPARE(output, QByteArray());
            return;
        }
        QCOMPARE(output.count('\n'), 1);
        for (const QByteArray& part : said)
            QVERIFY2(output.contains(part), output.constData());
        QVERIFY(output.startsWith(said.front()));
    }

    // The page services start no thread until a page is asked for: the
    // lookup thread comes with the first page (GIO's own threads with it),
    // and no further one with the next. Earlier cases' threads of ours,
    // which end on their own once their lookups return, are waited out
    // first, so that only this case's are counted.
    void theLookupThreadComesWithTheFirstPage() {
        const auto lookupThreads = [] { return threadsNamed("quillora-lookup"); };
        QTRY_COMPARE_WITH_TIMEOUT(threadsNamed("quillora-"), 0, 20000);
        const auto before = threadsNamed({});
        XdgPageServices pages;
        QCOMPARE(threadsNamed({}), before);
        QCOMPARE(openAndWait(pages), std::optional<bool>(true));
        QCOMPARE(lookupThreads(), 1);
        QCOMPARE(openAndWait(pages), std::optional<bool>(true));
        QCOMPARE(lookupThreads(), 1);
    }

    // The time a lookup may take ends with the lookup: a handler still
    // running after a settle time longer than that counts as opened.
    void theLookupTimeEndsWithTheLookup() {
        fakeBrowser().install("%f", "exec sleep 6");
        XdgPageServices pages({2000, 2500, 1000});
        QCOMPARE(openAndWait(pages), std::optional<bool>(true));
    }

    // The Exec line's field codes get the page where they stand and nowhere
    // else; a line without one gets the path at its end. GIO gives a local
    // file to %u as its path; a file: URI of it would do as well.
    void fillsInTheFieldCodes_data() {
        QTest::addColumn<QByteArray>("exec");
        QTest::addColumn<QStringList>("expected"); // "PAGE" for the page's path or URI
        QTest::newRow("%f") << QByteArray("%f") << QStringList{"PAGE"};
        QTest::newRow("%F") << QByteArray("%F") << QStringList{"PAGE"};
        QTest::newRow("%u") << QByteArray("%u") << QStringList{"PAGE"};
        QTest::newRow("%U after an option")
            << QByteArray("--new-window %U") << QStringList{"--new-window", "PAGE"};
        QTest::newRow("%u inside an argument")
            << QByteArray("--url=%u") << QStringList{"--url=PAGE"};
        QTest::newRow("%f inside an argument")
            << QByteArray("--file=%f --x") << QStringList{"--file=PAGE", "--x"};
        QTest::newRow("a percent sign") << QByteArray("100%% %f") << QStringList{"100%", "PAGE"};
        QTest::newRow("no field code")
            << QByteArray("--private") << QStringList{"--private", "PAGE"};
    }
    void fillsInTheFieldCodes() {
        QFETCH(QByteArray, exec);
        QFETCH(QStringList, expected);
        fakeBrowser().install(exec.toStdString());
        XdgPageServices pages;

        QCOMPARE(openAndWait(pages), std::optional<bool>(true));

        const std::optional<FakeBrowser::Start> start = onlyStart();
        QVERIFY(start);
        QCOMPARE(start->arguments.size(), std::size_t(expected.size()));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const std::string want = expected[i].toStdString();
            const std::string& got = start->arguments[static_cast<std::size_t>(i)];
            const std::size_t at = want.find("PAGE");
            if (at == std::string::npos) {
                QCOMPARE(got, want);
                continue;
            }
            QCOMPARE(got.substr(0, at), want.substr(0, at));
            const std::string page = got.substr(at);
            QVERIFY2(page == page_ || isUriOf(page, page_), got.c_str());
        }
    }

    // The token source is asked at each start; what it gives reaches the
    // application's environment in the variables its protocol names (a
    // Wayland token under both, for GTK 3 reads only DESKTOP_STARTUP_ID),
    // and an empty token never does.
    void passesTheLaunchTokenOn_data() {
        QTest::addColumn<int>("protocol"); // -1: no token
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("inherited");     // XDG_ACTIVATION_TOKEN here; "-": unset
        QTest::addColumn<QByteArrayList>("variables"); // those that carry the value
        constexpr int wayland = int(Protocol::XdgActivation);
        constexpr int x11 = int(Protocol::StartupNotification);
        QTest::newRow("Wayland token")
            << wayland << QByteArray("token-1") << QByteArray("-")
            << QByteArrayList{"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"};
        QTest::newRow("X11 startup id") << x11 << QByteArray("id_TIME1") << QByteArray("-")
                                        << QByteArrayList{"DESKTOP_STARTUP_ID"};
        QTest::newRow("empty token")
            << wayland << QByteArray() << QByteArray("-") << QByteArrayList{};
        QTest::newRow("no token") << -1 << QByteArray() << QByteArray("-") << QByteArrayList{};
        QTest::newRow("no token, an empty one of this process's")
            << -1 << QByteArray() << QByteArray("") << QByteArrayList{};
        QTest::newRow("a token over an empty one of this process's")
            << wayland << QByteArray("token-2") << QByteArray("")
            << QByteArrayList{"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"};
    }
    void passesTheLaunchTokenOn() {
        QFETCH(int, protocol);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, inherited);
        QFETCH(QByteArrayList, variables);
        if (inherited == "-")
            qunsetenv("XDG_ACTIVATION_TOKEN");
        else
            qputenv("XDG_ACTIVATION_TOKEN", inherited);
        qunsetenv("DESKTOP_STARTUP_ID");
        auto activation = std::make_shared<GivenActivation>(
            protocol < 0 ? std::nullopt
                         : std::optional(ActivationToken{Protocol(protocol), value.toStdString()}));
        XdgPageServices pages;

        const std::optional<bool> answer = openAndWait(pages, activation);
        qunsetenv("XDG_ACTIVATION_TOKEN");

        QCOMPARE(answer, std::optional<bool>(true));
        // Waited for once, just before the start, away from this thread,
        // which is the window's.
        QCOMPARE(activation->waits.load(), 1);
        QVERIFY(activation->thread != std::this_thread::get_id());
        const std::optional<FakeBrowser::Start> start = onlyStart();
        QVERIFY(start);
        const std::map<std::string, std::string>& env = start->environment;
        for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
            QVERIFY2(env.contains(name) == variables.contains(name), name);
            if (env.contains(name))
                QCOMPARE(env.at(name), value.toStdString());
        }
    }

    // The application starts clean, whatever this process blocks or
    // ignores: no signal blocked or ignored, a session of its own, standard
    // input from /dev/null. The signal is blocked on the thread that starts
    // the application, whichever that is: the token is waited for there,
    // just before the start.
    void startsTheApplicationClean() {
        sigset_t block;
        sigemptyset(&block);
        sigaddset(&block, SIGUSR1);
        std::atomic<bool> blocked{false};
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction before {};
        QCOMPARE(::sigaction(SIGUSR2, &ignore, &before), 0);
        auto activation = std::make_shared<GivenActivation>(
            std::nullopt, [&] { blocked = ::pthread_sigmask(SIG_BLOCK, &block, nullptr) == 0; });
        XdgPageServices pages;

        const std::optional<bool> answer = openAndWait(pages, activation);
        ::sigaction(SIGUSR2, &before, nullptr);
        ::pthread_sigmask(SIG_UNBLOCK, &block, nullptr);

        QCOMPARE(answer, std::optional<bool>(true));
        QVERIFY(blocked);
        const std::optional<FakeBrowser::Start> start = onlyStart();
        QVERIFY(start);
        const QByteArray status = QByteArray::fromStdString(start->status);
        QVERIFY2(status.contains("\nSigBlk:\t0000000000000000\n"), status.constData());
        QVERIFY2(status.contains("\nSigIgn:\t0000000000000000\n"), status.constData());
        // /proc/<pid>/stat: "pid (name) state ppid pgrp session ...".
        const QList<QByteArray> stat = status.mid(status.lastIndexOf(')') + 2).split(' ');
        const std::vector<pid_t> pids = fakeBrowser().pids();
        QCOMPARE(pids.size(), std::size_t(1));
        QVERIFY(stat.size() > 3);
        QCOMPARE(stat[3], QByteArray::number(pids.front()));
        QCOMPARE(start->standardInput, std::string("/dev/null\n"));
    }

    // A lookup that does not return (a read the kernel never finishes) holds
    // up neither the event loop, nor the tries after it, nor the end of the
    // opener: the page counts as not opened once the lookup time is up; the
    // next try, once the user has mended the setting, opens the page while
    // the first lookup is still stuck; and nothing is started when that
    // lookup returns after all.
    void aLookupThatHangsHoldsUpNothing() {
        struct Gate {
            std::mutex mutex;
            std::condition_variable opened;
            bool open = false;
            std::atomic<int> entered{0};
        };
        auto gate = std::make_shared<Gate>();
        // The first lookup, and the one at the end, hang until let go.
        auto opener =
            std::make_unique<HtmlOpener>(HtmlOpener::Timing{2000, 500, 300},
                                         [gate]() -> std::optional<quillora::xdg::HtmlHandler> {
                                             const int call = ++gate->entered;
                                             if (call == 2)
                                                 return quillora::xdg::findHtmlHandler();
                                             std::unique_lock lock(gate->mutex);
                                             gate->opened.wait(lock, [&] { return gate->open; });
                                             return quillora::xdg::findHtmlHandler();
                                         });
        const auto openAndWaitFor = [&](std::optional<bool>& answer) {
            opener->open(page_, nullptr, [&](bool opened) { answer = opened; });
            int turns = 0;
            QElapsedTimer clock;
            clock.start();
            while (!answer && clock.elapsed() < 10000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                ++turns;
            }
            return turns;
        };
        std::optional<bool> first;
        QVERIFY(openAndWaitFor(first) > 1);
        QCOMPARE(first, std::optional<bool>(false));
        QCOMPARE(gate->entered.load(), 1);

        std::optional<bool> mended;
        openAndWaitFor(mended);
        QCOMPARE(mended, std::optional<bool>(true));
        QCOMPARE(gate->entered.load(), 2);
        QCOMPARE(fakeBrowser().starts().size(), std::size_t(1));

        // Let go once the answers are given: the late lookup starts nothing.
        {
            const std::lock_guard lock(gate->mutex);
            gate->open = true;
        }
        gate->opened.notify_all();
        QTest::qWait(300);
        QCOMPARE(fakeBrowser().starts().size(), std::size_t(1));

        // And an opener whose lookup is stuck ends at once.
        {
            const std::lock_guard lock(gate->mutex);
            gate->open = false;
        }
        std::optional<bool> last;
        opener->open(page_, nullptr, [&](bool opened) { last = opened; });
        QTRY_COMPARE(gate->entered.load(), 3);
        opener.reset();
        QVERIFY(!last.has_value());
        {
            const std::lock_guard lock(gate->mutex);
            gate->open = true;
        }
        gate->opened.notify_all();
    }

    // With QUILLORA_DEBUG set, a page that could not be written says why on
    // standard error; without it, nothing is said.
    void tellsWhyAPageWasNotWritten_data() {
        QTest::addColumn<bool>("debug");
        QTest::newRow("QUILLORA_DEBUG set") << true;
        QTest::newRow("QUILLORA_DEBUG unset") << false;
    }
    void tellsWhyAPageWasNotWritten() {
        QFETCH(bool, debug);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(root.path()));
        if (debug)
            qputenv("QUILLORA_DEBUG", "1");
        int channel[2];
        QCOMPARE(::pipe2(channel, O_NONBLOCK | O_CLOEXEC), 0);
        const int savedStderr = ::dup(STDERR_FILENO);
        ::dup2(channel[1], STDERR_FILENO);
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        const rlimit low{100, saved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &low);

        XdgPageServices pages;
        const quillora::ui::PageWrite path = pages.writePage(quillora::content::optimizePage);

        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::dup2(savedStderr, STDERR_FILENO);
        ::close(savedStderr);
        ::close(channel[1]);
        char buffer[1024];
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        ::close(channel[0]);
        qunsetenv("QUILLORA_DEBUG");
        qputenv("TMPDIR", tmpdir);
        const QByteArray said = n > 0 ? QByteArray(buffer, n) : QByteArray();

        QVERIFY(!path);
        QCOMPARE(path.failure(), quillora::ui::PageWriteFailure::FileTooLarge);
        if (debug) {
            QVERIFY2(said.contains("homepage.html"), said.constData());
            QVERIFY2(said.contains(std::strerror(EFBIG)), said.constData());
        } else {
            QCOMPARE(said, QByteArray());
        }
    }
};

QTEST_GUILESS_MAIN(XdgPageServicesTest)
#include "xdg_page_services_test.moc"
