// The example objects on real widgets with the page services the program
// ships: what a double click, a key or a click writes into the temporary
// folder and hands to the desktop's default application, and what the
// object looks like in its window.
//
// The default application is a recorder in a desktop of the test's own, and
// TMPDIR points at a folder made for each test, so every byte the program
// writes is watched.
#include "tests/support/qt_program.h"

#include "art/pictures.h"
#include "content/example_pages.h"
#include "platform/posix/posix_page_file.h"
#include "platform/qt/desktop_contrast.h"
#include "platform/qt/example_widget.h"
#include "platform/qt/fonts.h"
#include "platform/qt/paint_executor.h"
#include "tests/support/lesson_map.h"
#include "ui/example_object.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <memory>
#include <vector>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillora;
using quillora::testing::Program;

namespace {

// The page services of the program under test, while there is one.
testing::ShippedPages* shipped = nullptr;

// Waits until every page asked to open so far has its answer: the handler
// has started and read the file, or was found not to.
void settleOpens() {
    if (shipped)
        QVERIFY(shipped->waitForAnswers());
}

// What the desktop's default application, the recorder, was started with:
// the path it got and the bytes of the file at that moment, which is what
// a browser would read.
class OpenRecorder {
  public:
    struct Request {
        QString path;
        QByteArray bytes;
        bool readable = false;
    };

    // Every start so far, once the opens asked for have their answers.
    const std::vector<Request>& requests() {
        settleOpens();
        requests_.clear();
        for (const testing::FakeBrowser::Start& start : testing::fakeBrowser().starts()) {
            Request r;
            r.path = start.arguments.empty()
                         ? QString()
                         : QFile::decodeName(QByteArray::fromStdString(start.arguments.front()));
            r.bytes = QByteArray::fromStdString(start.bytes);
            r.readable = start.read;
            requests_.push_back(r);
        }
        return requests_;
    }
    void clear() { testing::fakeBrowser().clear(); }

  private:
    std::vector<Request> requests_;
};

// Every change made to the entries of one folder, read with inotify. Reads
// are not watched, so the test's own look at a file does not count.
class FolderWatch {
  public:
    explicit FolderWatch(const QString& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        const QByteArray path = QFile::encodeName(folder);
        watch_ = ::inotify_add_watch(fd_, path.constData(),
                                     IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_MODIFY |
                                         IN_CLOSE_WRITE | IN_DELETE | IN_ATTRIB);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    ~FolderWatch() { ::close(fd_); }

    bool valid() const { return fd_ >= 0 && watch_ >= 0; }

    // Reads what happened since the last call.
    void poll() {
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                events_.push_back({e->mask, e->len ? QString::fromLocal8Bit(e->name) : QString()});
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }
    void clear() {
        poll();
        events_.clear();
    }

    // How often a finished file was renamed onto `name`: one per page written.
    int writes(const QString& name) {
        poll();
        int n = 0;
        for (const Event& e : events_)
            n += (e.mask & IN_MOVED_TO) && e.name == name ? 1 : 0;
        return n;
    }
    // Whether anything at all happened to the entry `name`.
    bool touched(const QString& name) {
        poll();
        for (const Event& e : events_)
            if (e.name == name)
                return true;
        return false;
    }
    int changes() {
        poll();
        return static_cast<int>(events_.size());
    }

  private:
    struct Event {
        std::uint32_t mask;
        QString name;
    };
    int fd_;
    int watch_ = -1;
    std::vector<Event> events_;
};

// The program with the page services it ships, past the welcome window.
struct LessonProgram {
    std::unique_ptr<testing::ShippedPages> pages = quillora::testing::realPageServices();
    testing::ShippedPages* services = pages.get();
    Program program{std::move(pages)};
    qt::QtWindowSystem& windowSystem = program.windowSystem;
    app::FormTable& table = program.table;

    LessonProgram() {
        shipped = services;
        table.click("Form1", "Command2");
        Program::settle();
    }
    LessonProgram(const LessonProgram&) = delete;
    LessonProgram& operator=(const LessonProgram&) = delete;
    ~LessonProgram() {
        settleOpens();
        shipped = nullptr;
    }

    // Opens a lesson from the lesson menu and returns its example object.
    QWidget* openLesson(const QString& window) {
        table.click("Form2", testing::lesson(window.toStdString())->button);
        Program::settle();
        return object(window);
    }
    QWidget* object(const QString& window) const {
        qt::FormWindow* w = windowSystem.window(window.toStdString());
        return w ? w->findChild<QWidget*>(QStringLiteral("OLE1")) : nullptr;
    }
};

const ui::ExamplePage& pageOf(const QString& window) {
    return *testing::lesson(window.toStdString())->page;
}

QByteArray bytesOf(std::string_view s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

QString fileNameOf(const QString& window) {
    return QString::fromLatin1(bytesOf(pageOf(window).fileName.bytes()));
}

QString otherFileName(const QString& fileName) {
    return fileName == "homepage.html" ? QStringLiteral("homepage1.html")
                                       : QStringLiteral("homepage.html");
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A double-click, and the open it may have asked for carried out.
void doubleClick(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseDClick(w, button, {}, w->rect().center());
    settleOpens();
}

QImage grabbed(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// An example object's picture as the toolkit layer draws it, on the
// lessons' black: the object fills nothing of its box itself.
QImage onBlack(QWidget* object) {
    QImage image(object->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    qt::execute(painter, dynamic_cast<qt::ExampleWidget&>(*object).paintList(), qt::programFonts());
    return image;
}

const QRgb black = qRgb(0, 0, 0);
// The picture's own near-black &H00000001& (red 1), in which the caption is drawn.
const QRgb captionColour = qRgb(1, 0, 0);

// Where the window shows anything under the object's box, the object
// leaves it; elsewhere it shows its picture on the window's black. The
// window shows some ink of the given colour there.
void checkWordsUnder(QWidget* object, qt::ClientCanvas* canvas, QRgb ink) {
    const QRect box = object->geometry();
    const QImage picture = onBlack(object);
    const QImage withObject = grabbed(canvas).copy(box);
    object->hide();
    const QImage without = grabbed(canvas).copy(box);
    object->show();
    int inked = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) {
            const QRgb under = without.pixel(x, y), shown = withObject.pixel(x, y);
            inked += under == ink ? 1 : 0;
            const QRgb expected = under != black ? under : picture.pixel(x, y);
            if (shown != expected)
                QFAIL(qPrintable(QString("at %1,%2 of the box: %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(shown, 8, 16, QChar('0'))
                                     .arg(expected, 8, 16, QChar('0'))));
        }
    QVERIFY2(inked > 40, qPrintable(QString("%1 pixels of ink under the box").arg(inked)));
}

} // namespace

class ExampleObjectTest : public QObject {
    Q_OBJECT

    OpenRecorder recorder_;
    QByteArray originalTmpdir_;
    std::unique_ptr<QTemporaryDir> base_;
    std::unique_ptr<QTemporaryDir> root_; // TMPDIR for one test
    std::unique_ptr<FolderWatch> watch_;
    QPalette toolkit_;

    QString privateFolder() const {
        return root_->path() + '/' + QString::fromStdString(posix::privateFolderName());
    }
    QString pathOf(const QString& fileName) const { return privateFolder() + '/' + fileName; }

    // Checks that exactly the requests since `before` happened, each for
    // `fileName` holding `page` at the time of the request.
    void checkRequests(std::size_t before, std::size_t count, const QString& fileName,
                       const ui::ExamplePage& page) {
        QCOMPARE(recorder_.requests().size(), before + count);
        for (std::size_t i = before; i < recorder_.requests().size(); ++i) {
            const OpenRecorder::Request& r = recorder_.requests()[i];
            QCOMPARE(r.path, pathOf(fileName));
            QVERIFY(r.readable);
            QCOMPARE(r.bytes, bytesOf(page.document));
        }
    }

  private slots:
    void initTestCase() {
        quillora::testing::prepareWindowTests(quillora::testing::OffscreenWarnings::Shown);
        originalTmpdir_ = qgetenv("TMPDIR");
        toolkit_ = QApplication::palette();
        base_ = std::make_unique<QTemporaryDir>();
        QVERIFY(base_->isValid());
    }

    void cleanupTestCase() {
        if (originalTmpdir_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", originalTmpdir_);
    }

    // A temporary folder of its own for every test, with this user's private
    // folder made ahead so that the watch sees every entry written in it.
    void init() {
        root_ = std::make_unique<QTemporaryDir>(base_->path() + "/root-XXXXXX");
        QVERIFY(root_->isValid());
        qputenv("TMPDIR", QFile::encodeName(root_->path()));
        QCOMPARE(QString::fromStdString(posix::desktopTemporaryFolder()), root_->path());
        QCOMPARE(::mkdir(QFile::encodeName(privateFolder()).constData(), 0700), 0);
        watch_ = std::make_unique<FolderWatch>(privateFolder());
        QVERIFY(watch_->valid());
        recorder_.clear();
    }

    void cleanup() {
        watch_.reset();
        root_.reset();
        qt::setHighContrastForTesting(std::nullopt);
        QApplication::setPalette(toolkit_);
    }

    // One left double-click writes the lesson's page under its file name,
    // replacing what stood there, and asks once to open exactly that file.
    // The other page's file is left alone: "homepage1.html" never collides
    // with "homepage.html".
    void doubleClickWritesAndOpensThePage_data() {
        QTest::addColumn<QString>("window");
        for (const testing::Lesson& l : testing::lessonsWithPages())
            QTest::newRow(l.window->name.data()) << qt::fromAscii(l.name());
    }
    void doubleClickWritesAndOpensThePage() {
        QFETCH(QString, window);
        const QString name = fileNameOf(window);
        const QString other = otherFileName(name);
        QVERIFY(writeFile(pathOf(name), "stale page"));
        QVERIFY(writeFile(pathOf(other), "the other page"));
        LessonProgram p;
        QWidget* object = p.openLesson(window);
        QVERIFY(object);
        watch_->clear();

        doubleClick(object);

        QCOMPARE(watch_->writes(name), 1);
        checkRequests(0, 1, name, pageOf(window));
        QCOMPARE(readFile(pathOf(name)), bytesOf(pageOf(window).document));
        QVERIFY(!watch_->touched(other));
        QCOMPARE(readFile(pathOf(other)), QByteArray("the other page"));
        // Nothing is left behind in the folder but the two pages.
        QCOMPARE(
            QDir(privateFolder())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{"homepage.html", "homepage1.html"}));
    }

    // Only a left double-click and the keys open the page: a click gives the
    // focus, the focus arriving opens nothing.
    void otherInputOpensNothing_data() {
        QTest::addColumn<QString>("input");
        QTest::newRow("left click") << "left click";
        QTest::newRow("right click") << "right click";
        QTest::newRow("right double-click") << "right double-click";
        QTest::newRow("middle double-click") << "middle double-click";
        QTest::newRow("focus by Tab") << "focus by Tab";
        QTest::newRow("focus by window activation") << "focus by window activation";
        QTest::newRow("letter key") << "letter key";
        QTest::newRow("Ctrl+Return") << "Ctrl+Return";
    }
    void otherInputOpensNothing() {
        QFETCH(QString, input);
        LessonProgram p;
        QWidget* object = p.openLesson("continuing");
        QVERIFY(object);
        QWidget* window = object->window();
        // The object is focused when its window opens, which opened nothing.
        QVERIFY(object->hasFocus());
        QCOMPARE(watch_->changes(), 0);
        QVERIFY(recorder_.requests().empty());

        if (input == "left click" || input == "right click") {
            object->clearFocus();
            QTest::mouseClick(object, input == "left click" ? Qt::LeftButton : Qt::RightButton, {},
                              object->rect().center());
            if (input == "left click")
                QVERIFY(object->hasFocus());
        } else if (input == "right double-click") {
            doubleClick(object, Qt::RightButton);
        } else if (input == "middle double-click") {
            doubleClick(object, Qt::MiddleButton);
        } else if (input == "focus by Tab") {
            object->clearFocus();
            QTest::keyClick(window, Qt::Key_Tab);
            QVERIFY(object->hasFocus());
        } else if (input == "focus by window activation") {
            p.windowSystem.window("Form2")->activateWindow();
            Program::settle();
            window->activateWindow();
            Program::settle();
            object->setFocus(Qt::ActiveWindowFocusReason);
            QVERIFY(object->hasFocus());
        } else if (input == "letter key") {
            QTest::keyClick(object, Qt::Key_A);
        } else if (input == "Ctrl+Return") {
            QTest::keyClick(object, Qt::Key_Return, Qt::ControlModifier);
        }
        Program::settle();

        QCOMPARE(watch_->changes(), 0);
        QVERIFY(recorder_.requests().empty());
        QVERIFY(!QFile::exists(pathOf("homepage.html")));
    }

    // Return, Enter and Space open the page of the focused object, once per
    // press; a key held down does not open it again and again.
    void keysOpenTheFocusedObject_data() { quillora::testing::addPressKeyRows(); }
    void keysOpenTheFocusedObject() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        LessonProgram p;
        QWidget* object = p.openLesson("Links");
        QVERIFY(object->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        settleOpens();
        QCOMPARE(watch_->writes("homepage.html"), 1);
        checkRequests(0, 1, "homepage.html", content::linksPage);

        // Held down: one press, then repeats.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), false);
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(object, &press);
        QApplication::sendEvent(object, &repeat);
        QApplication::sendEvent(object, &repeat);
        QApplication::sendEvent(object, &release);
        settleOpens();
        QCOMPARE(watch_->writes("homepage.html"), 2);
        checkRequests(0, 2, "homepage.html", content::linksPage);
    }

    // Every double-click writes the stored page afresh and asks again,
    // whatever became of the file in between.
    void everyDoubleClickWritesAfresh_data() {
        QTest::addColumn<QString>("between");
        QTest::newRow("file left as written") << "nothing";
        QTest::newRow("file edited") << "edit";
        QTest::newRow("file deleted") << "delete";
    }
    void everyDoubleClickWritesAfresh() {
        QFETCH(QString, between);
        LessonProgram p;
        QWidget* object = p.openLesson("text");
        doubleClick(object);
        const QString path = pathOf("homepage.html");
        if (between == "edit")
            QVERIFY(writeFile(path, "<HTML>edited by the user</HTML>"));
        else if (between == "delete")
            QVERIFY(QFile::remove(path));
        doubleClick(object);
        QCOMPARE(watch_->writes("homepage.html"), 2);
        checkRequests(0, 2, "homepage.html", content::textPage);
        QCOMPARE(readFile(path), bytesOf(content::textPage.document));
    }

    // With every lesson open, the four objects of "homepage.html" share the
    // file, which holds the page double-clicked last; "starting" keeps to
    // its own file.
    void lastDoubleClickedPageIsInTheFile() {
        LessonProgram p;
        const QStringList order{"optimize", "continuing", "text", "Links", "continuing"};
        for (const testing::Lesson& l : testing::lessonsWithPages())
            QVERIFY(p.openLesson(qt::fromAscii(l.name())));
        int written = 0;
        for (const QString& w : order) {
            doubleClick(p.object(w));
            ++written;
            QCOMPARE(watch_->writes("homepage.html"), written);
            QCOMPARE(readFile(pathOf("homepage.html")), bytesOf(pageOf(w).document));
            checkRequests(recorder_.requests().size() - 1, 1, "homepage.html", pageOf(w));
        }
        const QByteArray last = readFile(pathOf("homepage.html"));
        doubleClick(p.object("starting"));
        QCOMPARE(watch_->writes("homepage.html"), written);
        QCOMPARE(watch_->writes("homepage1.html"), 1);
        QCOMPARE(readFile(pathOf("homepage.html")), last);
        QCOMPARE(readFile(pathOf("homepage1.html")), bytesOf(content::startingPage.document));
    }

    // A page that cannot be written is not opened: a file-size limit below
    // the page's size fails the write without ending the program. The
    // object says why, as its tooltip and to screen readers; the window
    // stays as it was, the older page stays whole, and once the limit is
    // lifted the next double-click works and takes the words away.
    void failedWriteOpensNothing() {
        QVERIFY(writeFile(pathOf("homepage.html"), "the older page"));
        LessonProgram p;
        QWidget* object = p.openLesson("optimize");
        QWidget* window = object->window();
        const QRect geometry = window->geometry();
        const int windows = Program::visibleTopLevels();
        watch_->clear();

        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const rlimit low{100, saved.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &low), 0);
        doubleClick(object);
        doubleClick(object);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &saved), 0);
        Program::settle();

        QVERIFY(recorder_.requests().empty());
        QCOMPARE(watch_->writes("homepage.html"), 0);
        QCOMPARE(readFile(pathOf("homepage.html")), QByteArray("the older page"));
        QCOMPARE(
            QDir(privateFolder())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"homepage.html"});
        QCOMPARE(p.windowSystem.window("optimize"), window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->geometry(), geometry);
        QCOMPARE(Program::visibleTopLevels(), windows);
        QVERIFY(p.table.live("optimize"));
        const QString notice =
            "Your page could not be saved, because it is larger than the files you may make.";
        QCOMPARE(QTextDocumentFragment::fromHtml(object->toolTip()).toPlainText(), notice);
        QCOMPARE(object->accessibleDescription(), notice);

        doubleClick(object);
        QCOMPARE(watch_->writes("homepage.html"), 1);
        checkRequests(0, 1, "homepage.html", content::optimizePage);
        QVERIFY(object->toolTip().isEmpty());
        QVERIFY(object->accessibleDescription().isEmpty());
    }

    // Where the private folder cannot be used, the page still opens, from a
    // fresh folder of the user's own in the same root, which later pages
    // keep using; where TMPDIR cannot be used, from /tmp. What stood in the
    // way is left as it was.
    void unusableFolderFallsBack_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("private folder open to all (0777)") << "folder 0777";
        QTest::newRow("private folder is a link") << "folder link";
        QTest::newRow("a folder with files at the page's name") << "folder at target";
        QTest::newRow("TMPDIR names a file") << "tmpdir file";
        QTest::newRow("TMPDIR does not exist") << "tmpdir missing";
    }
    void unusableFolderFallsBack() {
        QFETCH(QString, state);
        const QByteArray folder = QFile::encodeName(privateFolder());
        const QString elsewhere = root_->path() + "/elsewhere";
        QVERIFY(QDir().mkdir(elsewhere));
        QString expectedRoot = QFileInfo(root_->path()).canonicalFilePath();
        bool fresh = true;
        if (state == "folder 0777") {
            QCOMPARE(::chmod(folder.constData(), 0777), 0);
        } else if (state == "folder link") {
            QCOMPARE(::rmdir(folder.constData()), 0);
            QVERIFY(QFile::link(elsewhere, privateFolder()));
        } else if (state == "folder at target") {
            QVERIFY(QDir().mkdir(pathOf("homepage.html")));
            QVERIFY(writeFile(pathOf("homepage.html") + "/notes.txt", "kept"));
        } else {
            const QString tmpdir = root_->path() + (state == "tmpdir file" ? "/plain" : "/missing");
            if (state == "tmpdir file")
                QVERIFY(writeFile(tmpdir, "not a folder"));
            qputenv("TMPDIR", QFile::encodeName(tmpdir));
            expectedRoot = QFileInfo("/tmp").canonicalFilePath();
            fresh = false;
        }
        LessonProgram p;
        QWidget* object = p.openLesson("optimize");

        doubleClick(object);
        doubleClick(object);

        QCOMPARE(recorder_.requests().size(), std::size_t{2});
        const QString path = recorder_.requests()[0].path;
        const QFileInfo page(path);
        const QString name = page.dir().dirName();
        const QString privateName = QString::fromStdString(posix::privateFolderName());
        if (state.startsWith("tmpdir"))
            QFile::remove(path);
        QCOMPARE(page.fileName(), QString("homepage.html"));
        QCOMPARE(QFileInfo(page.dir().path()).path(), expectedRoot);
        QVERIFY2(fresh ? name.startsWith(privateName + '-') : name == privateName,
                 qPrintable(name));
        QCOMPARE(QFileInfo(page.dir().path()).permissions(), QFile::ReadOwner | QFile::WriteOwner |
                                                                 QFile::ExeOwner | QFile::ReadUser |
                                                                 QFile::WriteUser | QFile::ExeUser);
        for (const OpenRecorder::Request& r : recorder_.requests()) {
            QCOMPARE(r.path, path);
            QCOMPARE(r.bytes, bytesOf(content::optimizePage.document));
        }
        QVERIFY(QDir(elsewhere).isEmpty());
        if (state == "folder 0777")
            QCOMPARE(QFileInfo(privateFolder()).permissions() & QFile::WriteOther,
                     QFile::WriteOther);
        if (state == "folder at target")
            QCOMPARE(readFile(pathOf("homepage.html") + "/notes.txt"), QByteArray("kept"));
        QVERIFY(p.table.live("optimize"));
    }

    // Closing the lesson window leaves the written file as it is; the
    // reopened window's object opens the same page.
    void closingTheWindowLeavesTheFile() {
        LessonProgram p;
        doubleClick(p.openLesson("starting"));
        const QString path = pathOf("homepage1.html");
        QCOMPARE(readFile(path), bytesOf(content::startingPage.document));
        watch_->clear();

        p.windowSystem.window("starting")->close();
        Program::settle();
        QVERIFY(!p.windowSystem.window("starting"));
        QCOMPARE(watch_->changes(), 0);
        QCOMPARE(readFile(path), bytesOf(content::startingPage.document));
        QCOMPARE(recorder_.requests().size(), std::size_t(1));

        doubleClick(p.openLesson("starting"));
        QCOMPARE(watch_->writes("homepage1.html"), 1);
        checkRequests(1, 1, "homepage1.html", content::startingPage);
    }

    // The object in "continuing" is larger than its picture: the whole
    // picture shows, 91 x 51 pixels, with black around it. Inside it the
    // icon shows at its place and the caption is drawn in the picture's
    // near-black, never in the window's white.
    void wholePictureInContinuing() {
        LessonProgram p;
        QWidget* object = p.openLesson("continuing");
        object->clearFocus();
        const QImage shot = onBlack(object);
        QCOMPARE(shot.size(), QSize(97, 57));
        const QRect picture(0, 0, 91, 51);
        int caption = 0;
        QRect captionBox;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb c = shot.pixel(x, y);
                if (!picture.contains(x, y)) {
                    if (c != black)
                        QFAIL(qPrintable(QString("not black at %1,%2").arg(x).arg(y)));
                } else if (!QRect(29, 0, 32, 32).contains(x, y)) {
                    if (c != black && c != captionColour)
                        QFAIL(qPrintable(
                            QString("colour %1 at %2,%3").arg(c, 8, 16, QChar('0')).arg(x).arg(y)));
                    if (c == captionColour) {
                        ++caption;
                        captionBox |= QRect(x, y, 1, 1);
                    }
                }
            }
        // The caption lies under the icon, about centred on x = 45.
        QVERIFY2(caption > 30, qPrintable(QString("%1 caption pixels").arg(caption)));
        QVERIFY(captionBox.top() >= 33);
        QVERIFY(qAbs(captionBox.center().x() - 45) <= 2);
    }

    // The icon's pixels, drawn through its mask over the black box, appear
    // at their place in the picture: (29, 0), or (33, 0) in the wider
    // picture of "homepage1.html".
    void iconAtItsPlace_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("origin");
        QTest::newRow("starting") << "starting" << QPoint(33, 0);
        QTest::newRow("continuing") << "continuing" << QPoint(29, 0);
        QTest::newRow("optimize") << "optimize" << QPoint(29, 0);
    }
    void iconAtItsPlace() {
        QFETCH(QString, window);
        QFETCH(QPoint, origin);
        LessonProgram p;
        QWidget* object = p.openLesson(window);
        object->clearFocus();
        const QImage shot = onBlack(object);
        const art::MaskedImage& icon = art::webPageIcon();
        QCOMPARE(icon.width, 32);
        int coloured = 0;
        for (int y = 0; y < icon.height; ++y)
            for (int x = 0; x < icon.width; ++x) {
                const auto i = static_cast<std::size_t>(y * icon.width + x);
                // On black, AND leaves black and XOR leaves the icon's colour.
                const QRgb expected = 0xFF000000u | (icon.xorColour[i] & 0xFFFFFFu);
                const QRgb actual = shot.pixel(origin + QPoint(x, y));
                if (actual != expected)
                    QFAIL(qPrintable(QString("icon pixel %1,%2 is %3, not %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(actual, 8, 16, QChar('0'))
                                         .arg(expected, 8, 16, QChar('0'))));
                coloured += expected != black ? 1 : 0;
            }
        // The icon is more than a black square.
        QVERIFY(coloured > 200);
    }

    // The other boxes cut the same picture at their right or bottom edge,
    // never scaling it: each shows the top-left part of the whole picture
    // pixel for pixel. The caption spans x 10 to 80 and y 35 to 45 of the
    // picture, so only the box of "optimize" cuts it, on both sides.
    void smallerBoxesCutThePicture_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("captionCutRight");
        QTest::addColumn<bool>("captionCutBottom");
        QTest::newRow("optimize, right and bottom") << "optimize" << QSize(73, 41) << true << true;
        QTest::newRow("Links, right and bottom") << "Links" << QSize(81, 49) << false << false;
        QTest::newRow("text, bottom") << "text" << QSize(97, 49) << false << false;
    }
    void smallerBoxesCutThePicture() {
        QFETCH(QString, window);
        QFETCH(QSize, box);
        QFETCH(bool, captionCutRight);
        QFETCH(bool, captionCutBottom);
        LessonProgram p;
        QWidget* whole = p.openLesson("continuing");
        QWidget* object = p.openLesson(window);
        whole->clearFocus();
        object->clearFocus();
        const QImage full = onBlack(whole);
        const QImage shot = onBlack(object);
        QCOMPARE(shot.size(), box);
        QCOMPARE(shot, full.copy(QRect(QPoint(0, 0), box)));
        // What the cut takes away of the caption.
        const auto captionIn = [&](const QRect& r) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (full.pixel(x, y) == captionColour)
                        return true;
            return false;
        };
        const QRect picture(0, 0, 91, 51);
        QCOMPARE(captionIn(picture.adjusted(box.width(), 0, 0, 0)), captionCutRight);
        QCOMPARE(captionIn(picture.adjusted(0, box.height(), 0, 0)), captionCutBottom);
    }

    // The object paints its picture only, never its box: every word and
    // rule of the window under the box shows as it does without the object.
    // In "continuing" the box lies over the right end of the hint "To view
    // the HTML code of anny HTML page, click right mouse button on the page
    // and click source.", in "starting" over the yellow rule; the icon and
    // caption lie over the window's black only. (In the other three windows
    // the hint's text ends before the box.)
    void everyWordUnderTheObjectShows_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("starting: Label9 and Line2") << "starting" << QColor(Qt::yellow);
        QTest::newRow("continuing: Label5 and Label6") << "continuing" << QColor(Qt::white);
    }
    void everyWordUnderTheObjectShows() {
        QFETCH(QString, window);
        QFETCH(QColor, ink);
        LessonProgram p;
        QWidget* object = p.openLesson(window);
        object->clearFocus();
        qt::ClientCanvas* canvas = p.windowSystem.window(window.toStdString())->canvas();
        checkWordsUnder(object, canvas, ink.rgb());
        if (QTest::currentTestFailed())
            return;
        // The words follow the window's paint list when it is made anew:
        // under high contrast, in a scheme of cyan on black.
        QPalette cyanOnBlack = toolkit_;
        cyanOnBlack.setColor(QPalette::Window, Qt::black);
        cyanOnBlack.setColor(QPalette::WindowText, Qt::cyan);
        QApplication::setPalette(cyanOnBlack);
        qt::setHighContrastForTesting(true);
        checkWordsUnder(object, canvas, qRgb(0, 255, 255));
    }
};

QTEST_MAIN(ExampleObjectTest)
#include "example_object_test.moc"
