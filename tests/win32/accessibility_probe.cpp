// A screen reader's view of the running program, from a process of its own,
// as Windows screen readers get it: each window's client object by
// AccessibleObjectFromWindow, its children by AccessibleChildren, and the
// announcements by an out-of-context WinEvent hook. It walks the program as
// a user would: the welcome window, About, Start Program, each lesson from
// the lesson menu (opened by the buttons' default action, the example
// objects pressed in a prefix where nothing opens HTML pages), then End.
// Each window's (role, name) rows must be the table's, in reading order; a
// grouping's rows are its children, each of which names it as its parent.
//   accessibility_probe [record folder]
// prints what it reads; exit status 0 when all matched. Given the folder of
// tests/win32/open_recorder.cpp, the prefix opens pages with the recorder,
// and each press must open its page instead of showing the notice.
#include "content/lesson_texts.h"
#include "content/texts.h"

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quillora;

// The program's texts as tools read them: Windows-1252, without the spaces
// the labels' captions begin or end with.
std::wstring wide(ui::Caption caption) {
    std::string_view cp1252 = caption.bytes();
    // Both loops test for empty first, so a caption of spaces alone ends as an empty text instead
    // of reading past its end.
    while (!cp1252.empty() && cp1252.back() == ' ')
        cp1252.remove_suffix(1);
    while (!cp1252.empty() && cp1252.front() == ' ')
        cp1252.remove_prefix(1);
    // Windows-1252 has one byte per character and each becomes one UTF-16 unit, so a buffer of the
    // same length is enough. For an empty caption the conversion answers 0 and the text stays
    // empty.
    std::wstring out(cp1252.size(), L'\0');
    const int n = MultiByteToWideChar(1252, 0, cp1252.data(), static_cast<int>(cp1252.size()),
                                      out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string narrow(const std::wstring& w) {
    // One UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair, two units, needs
    // four, so three bytes per unit always suffice. The resize below cuts the buffer to what was
    // written.
    std::string out(w.size() * 3, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(),
                                      static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return out;
}

// One expected child of a window. Only a grouping's row has children of its own; checkRows
// compares them with what that grouping contains.
struct Row {
    LONG role;
    std::wstring name;
    std::vector<Row> children = {};
};

// Words for the printed tree and the failure messages only; the checks compare the role numbers. A
// role that could not be read stays 0 and prints as "other".
const wchar_t* roleName(LONG role) {
    switch (role) {
    case ROLE_SYSTEM_STATICTEXT:
        return L"text";
    case ROLE_SYSTEM_PUSHBUTTON:
        return L"button";
    case ROLE_SYSTEM_GRAPHIC:
        return L"graphic";
    case ROLE_SYSTEM_DIALOG:
        return L"dialog";
    case ROLE_SYSTEM_ALERT:
        return L"alert";
    case ROLE_SYSTEM_GROUPING:
        return L"group";
    default:
        return L"other";
    }
}

constexpr LONG text = ROLE_SYSTEM_STATICTEXT;
constexpr LONG button = ROLE_SYSTEM_PUSHBUTTON;
constexpr LONG graphic = ROLE_SYSTEM_GRAPHIC;

// The last row of all six lesson windows.
const std::wstring closing = L"Close this window to continue";

// The accessible name of an example object, such as "homepage1.html: example page, press Enter to
// open it". The expected rows and the presses in main both build it here, so the two cannot drift
// apart.
std::wstring exampleName(const wchar_t* file) {
    return std::wstring(file) + L": example page, press Enter to open it";
}

// What each window must read, in order.
std::vector<Row> expectedRows(std::string_view window, bool about) {
    // About changes the second row alone: the greeting's text gives way to the About text in the
    // same place, and the other seven rows stay as they were.
    if (window == "Form1")
        return {{graphic, L"Quillora"},
                {text, wide(about ? content::aboutText : content::welcomeText)},
                {graphic, L"DUVRA logo"},
                {text, wide(content::makerNotice)},
                {text, wide(content::welcomeVersion)},
                {text, L"By Brennik"},
                {button, L"Start Program"},
                {button, L"End"}};
    if (window == "Form2") {
        // Seven rows at the top level, two of them groupings. The lesson buttons are not rows of
        // the window itself: they are pushed into rows.back(), so each loop has to follow its
        // grouping directly, before another row is added.
        std::vector<Row> rows{
            {graphic, L"Quillora"},
            {text, wide(content::menuVersion)},
            {text, L"by Brennik"},
            {text, L"Click om the button next to the lesson to read it. When you are done, close "
                   L"the window."},
            {ROLE_SYSTEM_GROUPING, L"Introduction"}};
        for (const wchar_t* lesson :
             {L"What is HTML?", L"Starting (HTML, head, titel, body)",
              L"Continuing (alignment, text, images)", L"Links (text links, image links)",
              L"Text (alignment, color, size, font)", L"Optimize (alt text, faster image loading)"})
            rows.back().children.push_back({button, lesson});
        rows.push_back({ROLE_SYSTEM_GROUPING, wide(content::laterLessonsHeading)});
        for (const wchar_t* lesson : {L"Tabel's", L"Frames", L"Guestbook, counter", L"Java",
                                      L"How to put your page on the net"})
            rows.back().children.push_back({button, lesson});
        rows.push_back({button, L"End"});
        return rows;
    }
    if (window == "introduction")
        return {{text, L"Introduction"}, {text, wide(content::introductionBody)}, {text, closing}};
    if (window == "starting")
        return {{text, L"Starting"},
                {text, wide(content::startingBody1)},
                // The colour chart, each swatch once, with its code.
                {text, L"red, number FF0000"},
                {text, L"blue, number 0000FF"},
                {text, L"yellow, number FFFF00"},
                {text, L"green, number 00FF00"},
                {text, L"white, number FFFFFF"},
                {text, L"black, number 000000"},
                {text, L"The commands: BGCOLOR is background color, TEXT is text color, LINK is "
                       L"link color."},
                {text, wide(content::startingBody2)},
                {text, L"Double click on the icon to view the example page."},
                {button, exampleName(L"homepage1.html")},
                {text, closing}};
    if (window == "continuing")
        return {{text, L"Continuing"},
                {text, wide(content::continuingBody1)},
                {text, wide(content::continuingBody2)},
                {text, L"Double click on the icon to vieuw the example page."},
                {button, exampleName(L"homepage.html")},
                {text, L"To view the HTML code of anny HTML page, click right mouse button on the "
                       L"page and click source."},
                {text, closing}};
    if (window == "Links")
        return {{text, L"Links"},
                {text, wide(content::linksBody)},
                {text, L"Double click on the icon to view the example page."},
                {button, exampleName(L"homepage.html")},
                {text, closing}};
    if (window == "text")
        return {{text, L"Text"},
                {text, wide(content::textBody)},
                {text, L"To view the example of the page you made untill now, double click on the "
                       L"icon."},
                {button, exampleName(L"homepage.html")},
                {text, closing}};
    if (window == "optimize")
        return {{text, L"Optimize"},
                {text, wide(content::optimizeBody1)},
                {text, wide(content::optimizeBody2)},
                {text, L"This is how your document should look like."},
                {button, exampleName(L"homepage.html")},
                {text, closing}};
    // A name without a table expects no rows, so checkRows reports every child it reads there as
    // unexpected.
    return {};
}

int failures = 0;

// Counts the failure and lets the run go on, so one run can report several mismatches. main turns
// a count above zero into exit status 1.
void fail(const std::string& what) {
    std::printf("FAIL: %s\n", what.c_str());
    ++failures;
}

// Delivers messages, the hook's events among them, until `done` holds or
// `seconds` have passed; true if it held.
bool waitFor(const std::function<bool()>& done, int seconds = 30) {
    // The condition is tested before the clock, so it is tried at least once, and something that
    // already holds costs no waiting.
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    while (!done()) {
        if (GetTickCount64() >= end)
            return false;
        // Wakes for a message or after 50 ms, whichever comes first. The timeout matters because a
        // window appearing in the other process or a line added to a file sends this thread no
        // message, so the condition has to be polled.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        // An out-of-context hook calls back on the thread that set it, while that thread handles
        // its messages. Without this loop onEvent would not run and the waits for events would
        // time out.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    return true;
}

// The window class of a form, "Form1" giving "Quillora.Form1". Each character is widened as it
// stands, which is right for the ASCII names used here.
std::wstring classOf(std::string_view window) {
    return L"Quillora." + std::wstring(window.begin(), window.end());
}

HWND findWindow(std::string_view window) {
    HWND found = nullptr;
    if (!waitFor([&] {
            // Looks by class because a caption does not identify a window here. A window that
            // exists but is still hidden keeps the wait going, since its children are to be read
            // as a user would meet them.
            found = FindWindowW(classOf(window).c_str(), nullptr);
            return found && IsWindowVisible(found);
        }))
        fail(std::string(window) + " did not open");
    return found;
}

// Takes over the string: it is freed here and the caller must not use it again. A null string
// gives an empty text.
std::wstring bstr(BSTR b) {
    std::wstring s = b ? std::wstring(b, SysStringLen(b)) : std::wstring();
    SysFreeString(b);
    return s;
}

VARIANT self() {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

// True for a child that is an object of its own. A simple element has no object, only a number
// that its container understands.
bool isSelf(const VARIANT& id) { return id.vt == VT_I4 && id.lVal == CHILDID_SELF; }

// One child as a tool reads it: the object and the id to ask it with.
struct Child {
    // For a simple element this is the container, with the element's number in `id`; for a full
    // object it is the child itself and `id` stays CHILDID_SELF. Calls therefore pass the two
    // together.
    IAccessible* object = nullptr; // owned
    VARIANT id = self();
    LONG role = 0;
    std::wstring name, description;
    RECT box{};
    // A grouping's children, and whether each of them answers the
    // grouping as its parent.
    std::vector<Child> children = {};
    bool parentIsGroup = false;
    // Starts as a failure, so the S_FALSE that checkRows wants from a text can only come from a
    // real answer.
    HRESULT value = E_FAIL; // what get_accValue answered
};

// A Child has no destructor and copying one adds no reference, so each reference must be given
// back exactly once, through the list that ends up holding it. Members go before the grouping that
// contains them.
void release(std::vector<Child>& children) {
    for (Child& c : children) {
        release(c.children);
        c.object->Release();
    }
    children.clear();
}

// Reads each property on its own: one that the object does not answer keeps its default, and the
// row check then reports the difference. The object must not be null.
void readChild(Child& c) {
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(c.object->get_accRole(c.id, &role)) && role.vt == VT_I4)
        c.role = role.lVal;
    // Asks for exactly S_OK, because S_FALSE is a success code too and means that there is no text
    // to take.
    BSTR b = nullptr;
    if (c.object->get_accName(c.id, &b) == S_OK)
        c.name = bstr(b);
    b = nullptr;
    if (c.object->get_accDescription(c.id, &b) == S_OK)
        c.description = bstr(b);
    b = nullptr;
    // Only the answer code matters here; the text, if there is one, is freed at once.
    c.value = c.object->get_accValue(c.id, &b);
    SysFreeString(b);
    LONG x = 0, y = 0, w = 0, h = 0;
    // accLocation gives a corner and a size in screen coordinates, while a RECT holds two corners.
    // A child at 10,20 that is 100 wide and 30 high becomes 10,20 to 110,50.
    if (SUCCEEDED(c.object->accLocation(&x, &y, &w, &h, c.id)))
        c.box = RECT{x, y, x + w, y + h};
}

// The client object of a window and its children, read now.
struct Tree {
    IAccessible* client = nullptr;
    Child self;
    std::vector<Child> children;
    // Since the destructor releases the objects, a Tree must not be copied, or the same references
    // would be released twice. That is why readTree fills one through a reference.
    ~Tree() {
        release(children);
        if (client)
            client->Release();
    }
};

// Whether the object's parent is the grouping: a grouping of its name and
// place.
bool parentIs(IAccessible& object, const Child& group) {
    // Compares what the parent reads as, not its pointer, so a parent answered through a different
    // COM object still counts. The group must have its role, name and box read before this is
    // called.
    IDispatch* dispatch = nullptr;
    if (object.get_accParent(&dispatch) != S_OK || !dispatch)
        return false;
    Child parent;
    const bool isAccessible = SUCCEEDED(
        dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&parent.object)));
    // The query above returned a reference of its own, so this one is finished with whether or not
    // the query succeeded.
    dispatch->Release();
    if (!isAccessible)
        return false;
    readChild(parent);
    parent.object->Release();
    return parent.role == ROLE_SYSTEM_GROUPING && parent.name == group.name &&
           EqualRect(&parent.box, &group.box);
}

bool readChildren(IAccessible* container, std::vector<Child>& children);

// A snapshot: changes in the window do not reach a Tree already read, so callers read a new one
// after each step that may change it. False if the window gives no object or its children cannot
// be listed.
bool readTree(HWND hwnd, Tree& tree) {
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&tree.client))) ||
        !tree.client)
        return false;
    tree.client->AddRef();
    tree.self.object = tree.client;
    readChild(tree.self);
    return readChildren(tree.client, tree.children);
}

// The children of an object, a grouping's with their own children.
bool readChildren(IAccessible* container, std::vector<Child>& children) {
    LONG count = 0;
    // No count or a count of zero is an empty list, not an error; where rows were expected,
    // checkRows reports them as missing.
    if (FAILED(container->get_accChildCount(&count)) || count <= 0)
        return true;
    std::vector<VARIANT> got(static_cast<std::size_t>(count));
    LONG obtained = 0;
    if (FAILED(AccessibleChildren(container, 0, count, got.data(), &obtained)))
        return false;
    // Fewer children may arrive than were counted, so only the entries actually obtained are
    // looked at.
    for (LONG i = 0; i < obtained; ++i) {
        Child c;
        VARIANT& v = got[static_cast<std::size_t>(i)];
        if (v.vt == VT_DISPATCH && v.pdispVal) {
            if (FAILED(v.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&c.object))))
                c.object = nullptr;
            // The query gave the Child its own reference, so the one that came in the VARIANT is
            // returned here.
            v.pdispVal->Release();
        } else if (v.vt == VT_I4) {
            c.object = container;
            // The container is shared by all its simple elements. One reference for each lets
            // release() treat them just like full objects.
            c.object->AddRef();
            c.id = v;
        }
        if (!c.object)
            continue;
        readChild(c);
        // Only a grouping with an object of its own is entered; a number cannot be asked for
        // children. If they cannot be read the list stays empty and the row check reports them
        // missing.
        if (c.role == ROLE_SYSTEM_GROUPING && isSelf(c.id)) {
            readChildren(c.object, c.children);
            // Must come after readChild(c), since parentIs compares against the role, name and box
            // read there. A member that is a simple element has no parent to ask, so it counts as
            // not answering.
            for (Child& member : c.children)
                member.parentIsGroup = isSelf(member.id) && parentIs(*member.object, c);
        }
        // The copy takes over the reference that `c` holds; `c` goes out of scope without
        // releasing anything.
        children.push_back(c);
    }
    return true;
}

void printChildren(const std::vector<Child>& children, int depth) {
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Child& c = children[i];
        // The width 4 * depth pads an empty string, so members of a grouping are indented by four
        // columns, and their numbers start again from 1.
        std::printf("%*s%2zu %-7ls %s", 4 * depth, "", i + 1, roleName(c.role),
                    narrow(c.name).c_str());
        if (!c.description.empty())
            std::printf("  [%s]", narrow(c.description).c_str());
        std::printf("\n");
        printChildren(c.children, depth + 1);
    }
}

void printTree(std::string_view window, const Tree& tree) {
    std::printf("== %.*s: %ls \"%s\"\n", static_cast<int>(window.size()), window.data(),
                roleName(tree.self.role), narrow(tree.self.name).c_str());
    printChildren(tree.children, 0);
}

// Reads a window and checks it against its table: the window a dialog named
// by its caption, every row in order, every row's box on the window.
void checkRows(const std::string& where, const std::vector<Child>& children,
               const std::vector<Row>& expected, const RECT& client);

// Reads the window afresh, prints it, then checks it, so the output shows what was read even where
// a check fails. With `about` set, the welcome window is expected to show the About text.
void checkWindow(std::string_view window, HWND hwnd, bool about = false) {
    Tree tree;
    if (!readTree(hwnd, tree)) {
        fail(std::string(window) + ": no accessible object");
        return;
    }
    printTree(window, tree);
    wchar_t caption[256] = {};
    GetWindowTextW(hwnd, caption, 256);
    if (tree.self.role != ROLE_SYSTEM_DIALOG || tree.self.name != caption)
        fail(std::string(window) + ": the client object is not a dialog named by the caption");
    // The welcome window and the lesson menu share their caption; their
    // descriptions tell them apart.
    static std::wstring welcome;
    std::printf("   described as \"%s\"\n", narrow(tree.self.description).c_str());
    // Kept from one call to the next, so the welcome window has to be checked before the lesson
    // menu, as main does. Otherwise the menu would be compared with an empty description.
    if (window == "Form1")
        welcome = tree.self.description;
    if ((window == "Form1" || window == "Form2") && tree.self.description.empty())
        fail(std::string(window) + ": the window has no description");
    if (window == "Form2" && tree.self.description == welcome)
        fail("Form2: described as the welcome window is");
    RECT client;
    GetClientRect(hwnd, &client);
    // The children's boxes are in screen coordinates, but GetClientRect answers relative to the
    // window. Mapping both corners, two points, puts them in the same system before they are
    // compared.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    checkRows(std::string(window) + " row ", tree.children, expectedRows(window, about), client);
}

// Each child against its row, in order, its box on the window; a grouping's
// children against the row's children, each naming the grouping as parent.
void checkRows(const std::string& where, const std::vector<Child>& children,
               const std::vector<Row>& expected, const RECT& client) {
    // Runs to the end of the longer list, so missing and surplus children are both reported. With
    // eight rows and seven children, the last pass finds no child and reports row 8 as missing.
    for (std::size_t i = 0; i < expected.size() || i < children.size(); ++i) {
        const std::string at = where + std::to_string(i + 1) + ": ";
        if (i >= children.size()) {
            fail(at + "missing " + narrow(roleName(expected[i].role)) + " \"" +
                 narrow(expected[i].name) + "\"");
            continue;
        }
        const Child& c = children[i];
        if (i >= expected.size()) {
            fail(at + "unexpected \"" + narrow(c.name) + "\"");
            continue;
        }
        if (c.role != expected[i].role || c.name != expected[i].name)
            fail(at + narrow(roleName(c.role)) + " \"" + narrow(c.name) + "\", expected " +
                 narrow(roleName(expected[i].role)) + " \"" + narrow(expected[i].name) + "\"");
        RECT inside;
        // The overlap equals the box only when the box lies wholly inside. With a client area
        // ending at 400, a box from 380 to 420 overlaps from 380 to 400, which differs, so it
        // fails. An empty box is refused first.
        if (IsRectEmpty(&c.box) || !IntersectRect(&inside, &c.box, &client) ||
            !EqualRect(&inside, &c.box))
            fail(at + "its box is not on the window");
        // A text has no value: S_FALSE, as the system's own static texts.
        if (c.role == ROLE_SYSTEM_STATICTEXT && c.value != S_FALSE)
            fail(at + "get_accValue answers " + std::to_string(c.value) + ", not S_FALSE");
        // The grouping's box takes the place of the client area, so its members must lie within
        // the grouping and not merely somewhere on the window.
        if (c.role == ROLE_SYSTEM_GROUPING)
            checkRows(at + "child ", c.children, expected[i].children, c.box);
        // The prefix tells the levels apart: checkWindow passes "Form2 row ", and the call above
        // extends it to something like "Form2 row 5: child ". Changing that word would switch this
        // check off.
        if (where.find("child") != std::string::npos && !c.parentIsGroup)
            fail(at + "does not answer its grouping as its parent");
    }
}

// The announcements the program makes, as the hook receives them.
struct Event {
    DWORD event;
    HWND hwnd;
    LONG object;
    LONG child;
};
// Only ever added to, so an event that arrives before a wait for it begins is still found. It also
// means that later waits see the older events again.
std::vector<Event> events;

void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                      DWORD) {
    // Only stores the event; the object is read later, in alertSays. The callback runs on the main
    // thread while it handles messages, so the list needs no lock.
    events.push_back({event, hwnd, object, child});
}

// Waits for an alert from the window and reads it as a tool would.
bool alertSays(HWND hwnd, const std::function<bool(const std::wstring&)>& says) {
    // Lives outside the condition, so each poll goes on where the last one stopped and an alert is
    // read and printed once per call, not every 50 ms.
    std::size_t seen = 0;
    return waitFor([&] {
        for (; seen < events.size(); ++seen) {
            // A copy, because an event delivered during the calls below would add to the list, and
            // a reference into it could then be left dangling.
            const Event e = events[seen];
            if (e.event != EVENT_SYSTEM_ALERT || e.hwnd != hwnd)
                continue;
            IAccessible* object = nullptr;
            VARIANT child;
            VariantInit(&child);
            if (FAILED(AccessibleObjectFromEvent(e.hwnd, static_cast<DWORD>(e.object),
                                                 static_cast<DWORD>(e.child), &object, &child)) ||
                !object)
                continue;
            Child c;
            c.object = object;
            c.id = child;
            readChild(c);
            // `c` only borrows the object and is not passed to release(), so this is its single
            // release. The name and role already copied into `c` remain usable.
            object->Release();
            std::printf("alert from %p: %ls \"%s\"\n", static_cast<void*>(e.hwnd), roleName(c.role),
                        narrow(c.name).c_str());
            if (c.role == ROLE_SYSTEM_ALERT && says(c.name))
                return true;
        }
        return false;
    });
}

// Waits for an event about one child of the window's client object. `child` is its reading
// position from 1, as childNumber gives it, so the two are used together.
bool sawEvent(DWORD event, HWND hwnd, LONG child) {
    return waitFor([&] {
        for (const Event& e : events)
            if (e.event == event && e.hwnd == hwnd && e.object == OBJID_CLIENT && e.child == child)
                return true;
        return false;
    });
}

// Presses the child of the window, or of one of its groupings, that reads
// as a button of this name.
bool press(const std::vector<Child>& children, const std::wstring& name) {
    // Goes depth first and stops at the first button that accepts its default action. One that
    // refuses does not end the search. The role is tested too, so a text with the same name is not
    // pressed.
    for (const Child& c : children)
        if ((c.role == ROLE_SYSTEM_PUSHBUTTON && c.name == name &&
             SUCCEEDED(c.object->accDoDefaultAction(c.id))) ||
            press(c.children, name))
            return true;
    return false;
}

// Reads a new tree for each press, so the objects belong to the window as it is now. False covers
// both an unreadable window and a button that was not found or refused.
bool press(HWND hwnd, const std::wstring& name) {
    Tree tree;
    return readTree(hwnd, tree) && press(tree.children, name);
}

// The reading position of a window's child that reads as `name`, from 1.
LONG childNumber(HWND hwnd, const std::wstring& name) {
    Tree tree;
    if (!readTree(hwnd, tree))
        return 0;
    // Looks at the window's own children, not inside groupings. The greeting is the second row of
    // the welcome window and gives 2; 0 means not found, which no position can be.
    for (std::size_t i = 0; i < tree.children.size(); ++i)
        if (tree.children[i].name == name)
            return static_cast<LONG>(i + 1);
    return 0;
}

// The visible tooltip window that `owner` owns, if any.
HWND shownTooltip(HWND owner) {
    struct Search {
        HWND owner;
        HWND found = nullptr;
    } search{owner};
    // EnumWindows takes a plain function, so the lambda captures nothing and the search travels
    // through the LPARAM. Tooltips are top-level windows, tied to their window by ownership and
    // not as children.
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(p);
            wchar_t cls[64] = {};
            GetClassNameW(w, cls, 64);
            if (std::wstring_view(cls) == TOOLTIPS_CLASSW && GetWindow(w, GW_OWNER) == s.owner &&
                IsWindowVisible(w))
                s.found = w;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The pages the recorder was asked to open, one path a line.
std::vector<std::string> requests(const std::string& record) {
    std::vector<std::string> lines;
    // Opened in binary mode, so a line may end in a carriage return as well; the loop below strips
    // both. A file that does not exist yet means no requests so far.
    std::FILE* f = std::fopen((record + "\\requests.txt").c_str(), "rb");
    if (!f)
        return lines;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        std::string l = line;
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
            l.pop_back();
        lines.push_back(l);
    }
    std::fclose(f);
    return lines;
}

// A window that is only hidden counts as gone as well as one that is destroyed.
bool gone(HWND hwnd) {
    return waitFor([&] { return !IsWindow(hwnd) || !IsWindowVisible(hwnd); });
}

} // namespace

int main(int argc, char** argv) {
    const std::string record = argc > 1 ? argv[1] : "";
    // Comes before the first accessible object is asked for, since the calls to those objects go
    // through COM.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND form1 = findWindow("Form1");
    if (!form1)
        return 1;
    DWORD pid = 0;
    GetWindowThreadProcessId(form1, &pid);
    // Set before anything is pressed, so no announcement is missed, and limited to the program's
    // process, so other programs' alerts stay out of the list.
    const HWINEVENTHOOK alerts = SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr,
                                                 onEvent, pid, 0, WINEVENT_OUTOFCONTEXT);
    const HWINEVENTHOOK changes =
        SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr, onEvent,
                        pid, 0, WINEVENT_OUTOFCONTEXT);
    if (!alerts || !changes)
        fail("no WinEvent hook");
    checkWindow("Form1", form1);

    // About from the menu by keyboard, as a user chooses it: F10, down to
    // the second item, Return.
    SetForegroundWindow(form1);
    // SendInput types into whatever window is in front, so the keys have to wait until the welcome
    // window is there.
    waitFor([&] { return GetForegroundWindow() == form1; });
    std::vector<INPUT> keys;
    // Each key goes down and up before the next one, which makes eight inputs for the four keys.
    for (const int vk : {VK_F10, VK_DOWN, VK_DOWN, VK_RETURN})
        for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = static_cast<WORD>(vk);
            in.ki.dwFlags = up;
            keys.push_back(in);
        }
    // Has to be looked up before the keys are sent: the greeting is found by its welcome text,
    // which About replaces. Its position stays the same and identifies it in the name change
    // event.
    const LONG greeting = childNumber(form1, wide(content::welcomeText));
    // The steps are chained, so when one fails the later ones, which depend on it, are skipped and
    // a single cause is reported once. The return value is the number of inputs accepted, here
    // eight.
    if (SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)) != keys.size())
        fail("About: the keys were not sent");
    else if (!alertSays(form1, [](const std::wstring& s) { return s == wide(content::aboutText); }))
        fail("About: no alert with the About text");
    else if (!sawEvent(EVENT_OBJECT_NAMECHANGE, form1, greeting))
        fail("About: no name change of the greeting");
    checkWindow("Form1", form1, true);

    if (!press(form1, L"Start Program"))
        fail("Start Program cannot be pressed");
    HWND form2 = findWindow("Form2");
    if (!form2)
        return 1;
    gone(form1);
    checkWindow("Form2", form2);

    // `window` names the class to wait for and the table of expected rows; `lesson` must match the
    // accessible name of a button in the menu exactly, because press compares whole names.
    const struct {
        std::string_view window;
        const wchar_t* lesson;
        const wchar_t* page; // the example object's file, if it has one
    } lessons[] = {
        {"introduction", L"What is HTML?", nullptr},
        {"starting", L"Starting (HTML, head, titel, body)", L"homepage1.html"},
        {"continuing", L"Continuing (alignment, text, images)", L"homepage.html"},
        {"Links", L"Links (text links, image links)", L"homepage.html"},
        {"text", L"Text (alignment, color, size, font)", L"homepage.html"},
        {"optimize", L"Optimize (alt text, faster image loading)", L"homepage.html"},
    };
    for (const auto& l : lessons) {
        // If the button cannot be pressed there is no window to wait for, so the run moves
        // straight on to the next lesson.
        if (!press(form2, l.lesson)) {
            fail(std::string(l.window) + ": its button cannot be pressed");
            continue;
        }
        const HWND lesson = findWindow(l.window);
        if (!lesson)
            continue;
        checkWindow(l.window, lesson);
        if (l.page && !record.empty()) {
            // The recorder gets the page's path.
            const std::size_t before = requests(record).size();
            const std::string file = narrow(l.page);
            if (!press(lesson, exampleName(l.page)))
                fail(std::string(l.window) + ": the example object cannot be pressed");
            else if (!waitFor([&] {
                         const auto r = requests(record);
                         // The count must have grown, because four lessons open homepage.html and
                         // an earlier line would match as well. The length test keeps the
                         // subtraction below from wrapping. Comparing the end of the path ignores
                         // the folder, and homepage1.html does not pass for homepage.html.
                         return r.size() > before && r.back().size() >= file.size() &&
                                r.back().compare(r.back().size() - file.size(), file.size(),
                                                 file) == 0;
                     }))
                fail(std::string(l.window) + ": the example page did not open");
            else
                std::printf("%s opened %s\n", std::string(l.window).c_str(),
                            requests(record).back().c_str());
        } else if (l.page) {
            // Nothing opens HTML pages here: the notice is announced, and
            // it is the object's description.
            const std::wstring name = exampleName(l.page);
            // Taken before the press and used after it, so the same child is looked at again by
            // its place. A 0 is reported further down.
            const LONG at = childNumber(lesson, name);
            if (!press(lesson, name))
                fail(std::string(l.window) + ": the example object cannot be pressed");
            else if (!alertSays(lesson, [&](const std::wstring& s) {
                         // Any alert that mentions the file will do; the wording of the notice is
                         // not checked.
                         return s.find(l.page) != std::wstring::npos;
                     }))
                fail(std::string(l.window) + ": no alert with the notice");
            // Read only after the wait for the alert, so that the description seen is the one from
            // after the press.
            Tree after;
            if (!at || !readTree(lesson, after) ||
                static_cast<std::size_t>(at) > after.children.size()) {
                fail(std::string(l.window) + ": no example object after the press");
            } else {
                // Positions count from 1, the list from 0.
                const Child& object = after.children[static_cast<std::size_t>(at - 1)];
                if (object.description.find(l.page) == std::wstring::npos)
                    fail(std::string(l.window) + ": the notice is not the object's description");
                // Visible without hovering: just under the object.
                HWND tip = nullptr;
                // The assignment inside the condition keeps the tooltip found by the last poll;
                // after a timeout `tip` is null and the check below fails.
                waitFor([&] { return (tip = shownTooltip(lesson)) != nullptr; });
                RECT shown{};
                if (tip)
                    GetWindowRect(tip, &shown);
                std::printf("notice shown at %ld,%ld %ldx%ld under the object at %ld,%ld %ldx%ld\n",
                            shown.left, shown.top, shown.right - shown.left,
                            shown.bottom - shown.top, object.box.left, object.box.top,
                            object.box.right - object.box.left, object.box.bottom - object.box.top);
                // A RECT's bottom is the first line below it, so equal values mean that the notice
                // touches the object. An object at 100,200 that is 32 by 32 needs its notice at
                // exactly 100,232.
                if (!tip || shown.top != object.box.bottom || shown.left != object.box.left)
                    fail(std::string(l.window) + ": the notice is not shown under the object");
            }
        }
        // Posted rather than sent, so this thread does not wait inside the other program; gone()
        // then watches for the result. The lesson is closed before the next one is opened.
        PostMessageW(lesson, WM_CLOSE, 0, 0);
        if (!gone(lesson))
            fail(std::string(l.window) + " did not close");
    }
    if (!press(form2, L"End"))
        fail("End cannot be pressed");
    gone(form2);
    // Done last, on the thread that set the hooks, as Windows requires.
    UnhookWinEvent(alerts);
    UnhookWinEvent(changes);
    std::printf("%s: %d failures\n", failures ? "FAIL" : "PASS", failures);
    return failures ? 1 : 0;
}
