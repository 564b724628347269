// What a screen reader's walk of the lesson menu costs in process: the name,
// the role, then the state of every child of its client object and of its
// groupings, each asked of its parent by its child id, each walk timed
// ROUNDS times (default 200) after one to warm up. The windowed children's
// states are their own objects' (found through WM_GETOBJECT at each read);
// the rest is answered from the window's items. Run under Wine:
//   wine quillora_bench_accessible_reads.exe [ROUNDS]
#include "app/form_table.h"
#include "forms/forms.h"
#include "platform/win32/delegating_accessible.h"
#include "platform/win32/win32_window_system.h"
#include "tests/win32/table_events.h"

#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace quillora;
using win32::childId;

enum class Read { Name, Role, State };

// The object and its groupings' objects, with one reference each.
void collect(IAccessible* object, std::vector<IAccessible*>& out) {
    out.push_back(object);
    LONG count = 0;
    object->get_accChildCount(&count);
    for (LONG i = 1; i <= count; ++i) {
        IDispatch* child = nullptr;
        if (object->get_accChild(childId(i), &child) != S_OK || !child)
            continue;
        IAccessible* group = nullptr;
        VARIANT role{};
        child->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&group));
        child->Release();
        if (group && group->get_accRole(childId(CHILDID_SELF), &role) == S_OK &&
            role.lVal == ROLE_SYSTEM_GROUPING)
            collect(group, out);
        else if (group)
            group->Release();
    }
}

// Reads one property of every child of the objects by its id; returns how
// many it read.
int walk(const std::vector<IAccessible*>& objects, Read read) {
    int reads = 0;
    for (IAccessible* object : objects) {
        LONG count = 0;
        object->get_accChildCount(&count);
        for (LONG i = 1; i <= count; ++i, ++reads) {
            BSTR name = nullptr;
            VARIANT value{};
            if (read == Read::Name)
                object->get_accName(childId(i), &name);
            else if (read == Read::Role)
                object->get_accRole(childId(i), &value);
            else
                object->get_accState(childId(i), &value);
            SysFreeString(name);
        }
    }
    return reads;
}

double microseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1e6 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    win32::Win32WindowSystem windowSystem(GetModuleHandleW(nullptr), 96);
    app::FormTable table(forms::programWindows(), windowSystem);
    testing::TableEvents events(table);
    windowSystem.attach(events);
    table.show("Form2");
    IAccessible* form = nullptr;
    if (AccessibleObjectFromWindow(windowSystem.windowHandle(*table.live("Form2")), OBJID_CLIENT,
                                   __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&form)) != S_OK) {
        std::fprintf(stderr, "the lesson menu has no accessible object\n");
        return 1;
    }
    std::vector<IAccessible*> objects;
    collect(form, objects);
    const struct {
        Read read;
        const char* name;
    } properties[] = {{Read::Name, "name"}, {Read::Role, "role"}, {Read::State, "state"}};
    for (const auto& p : properties) {
        const int reads = walk(objects, p.read);
        std::vector<double> times;
        for (int r = 0; r < rounds; ++r) {
            LARGE_INTEGER from, to;
            QueryPerformanceCounter(&from);
            walk(objects, p.read);
            QueryPerformanceCounter(&to);
            times.push_back(microseconds(from, to));
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        std::printf("%-5s of every child: %d reads, median %.0f us a walk (quartiles %.0f-%.0f), "
                    "%.1f us a read, %d rounds\n",
                    p.name, reads, median, times[times.size() / 4], times[times.size() * 3 / 4],
                    median / reads, rounds);
    }
    for (IAccessible* object : objects)
        object->Release();
    CoUninitialize();
    return 0;
}
