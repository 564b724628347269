// A grouping of the lesson menu as a tool reads it through the grouping's
// object: each of its buttons, asked about by its child id, answers as the
// button's own object answers for itself, and an id that names no button is
// refused.
#include "platform/win32/delegating_accessible.h"
#include "tests/win32/open_windows.h"

#include <oleacc.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace quillora;
using win32::childId;

// A non-null result carries its own reference from QueryInterface, so the caller releases it
// separately from `dispatch`. A null `dispatch`, or an object without the interface, gives null.
IAccessible* accessibleOf(IDispatch* dispatch) {
    IAccessible* object = nullptr;
    if (dispatch)
        dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object));
    return object;
}

// What a tool hears of one property: the answer's code and its value.
struct Property {
    const char* name;
    std::function<std::wstring(IAccessible&, VARIANT)> read;
};

// The code goes first, in unsigned decimal, followed by one space. E_INVALIDARG (0x80070057) with
// no text becomes "2147942487 (none)", and the refusal test cuts at that first space to compare
// the code alone.
std::wstring answered(HRESULT result, const std::wstring& value) {
    return std::to_wstring(static_cast<unsigned long>(result)) + L" " + value;
}

// A text property, read by `get`.
template <typename Get> std::wstring text(Get get) {
    BSTR s = nullptr;
    const HRESULT result = get(&s);
    // A null string reads as "(none)", so it stays distinct from an empty one, which leaves
    // nothing after the space. The length comes from the BSTR itself, so embedded nulls are kept.
    const std::wstring value = s ? std::wstring(s, SysStringLen(s)) : L"(none)";
    SysFreeString(s);
    return answered(result, value);
}

// A number property, read by `get`.
template <typename Get> std::wstring number(Get get) {
    VARIANT v{};
    const HRESULT result = get(&v);
    // A value of any type but VT_I4 counts as "(none)", and so does a variant that the call left
    // empty.
    return answered(result, v.vt == VT_I4 ? std::to_wstring(v.lVal) : L"(none)");
}

// Both tests walk this table, so a row added here is compared between group and button and is also
// checked for refusal.
const Property properties[] = {
    {"name", [](IAccessible& a,
                VARIANT id) { return text([&](BSTR* s) { return a.get_accName(id, s); }); }},
    {"description",
     [](IAccessible& a, VARIANT id) {
         return text([&](BSTR* s) { return a.get_accDescription(id, s); });
     }},
    {"default action",
     [](IAccessible& a, VARIANT id) {
         return text([&](BSTR* s) { return a.get_accDefaultAction(id, s); });
     }},
    {"role", [](IAccessible& a,
                VARIANT id) { return number([&](VARIANT* v) { return a.get_accRole(id, v); }); }},
    {"state", [](IAccessible& a,
                 VARIANT id) { return number([&](VARIANT* v) { return a.get_accState(id, v); }); }},
    {"location",
     [](IAccessible& a, VARIANT id) {
         // Zeros to start with give the text a fixed value when the call fails without writing:
         // "0,0 0x0" after the code.
         LONG x = 0, y = 0, w = 0, h = 0;
         const HRESULT r = a.accLocation(&x, &y, &w, &h, id);
         return answered(r, std::to_wstring(x) + L"," + std::to_wstring(y) + L" " +
                                std::to_wstring(w) + L"x" + std::to_wstring(h));
     }},
};

class GroupAccessibleTest : public quillora::testing::OpenWindows {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    }
    void TearDown() override {
        // The references kept by readGroups are given back while COM is still initialised on this
        // thread.
        for (IAccessible* g : groups_)
            g->Release();
        CoUninitialize();
    }

    // The lesson menu's groupings, as its client object gives them.
    void readGroups() {
        openLessonMenu();
        IAccessible* form = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(window("Form2"), OBJID_CLIENT, __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&form)),
                  S_OK);
        LONG count = 0;
        ASSERT_EQ(form->get_accChildCount(&count), S_OK);
        // Child ids start at 1, because 0 is CHILDID_SELF, the object itself.
        for (LONG i = 1; i <= count; ++i) {
            IDispatch* child = nullptr;
            if (form->get_accChild(childId(i), &child) != S_OK)
                continue;
            IAccessible* object = accessibleOf(child);
            // `object` holds its own reference by now, so the dispatch pointer can go whether or
            // not the query succeeded.
            child->Release();
            VARIANT role{};
            // A grouping passes its reference on to `groups_`, for TearDown to release; any other
            // object is released at once.
            if (object && object->get_accRole(childId(CHILDID_SELF), &role) == S_OK &&
                role.lVal == ROLE_SYSTEM_GROUPING)
                groups_.push_back(object);
            else if (object)
                object->Release();
        }
        form->Release();
        ASSERT_FALSE(groups_.empty()) << "the lesson menu has no grouping";
    }

    std::vector<IAccessible*> groups_;
};

TEST_F(GroupAccessibleTest, AButtonByChildIdAnswersAsItsOwnObject) {
    readGroups();
    // Counted across all groupings, so that the test can't pass by looping over groups without
    // children.
    int buttons = 0;
    for (IAccessible* group : groups_) {
        LONG count = 0;
        ASSERT_EQ(group->get_accChildCount(&count), S_OK);
        for (LONG k = 1; k <= count; ++k) {
            SCOPED_TRACE("button " + std::to_string(k));
            IDispatch* dispatch = nullptr;
            ASSERT_EQ(group->get_accChild(childId(k), &dispatch), S_OK);
            IAccessible* own = accessibleOf(dispatch);
            dispatch->Release();
            ASSERT_NE(own, nullptr);
            for (const Property& p : properties) {
                SCOPED_TRACE(p.name);
                // The result codes are part of the strings, so both sides must succeed or fail
                // alike. Two equal failures would also match, which is why the state is asked for
                // again below and must be S_OK.
                EXPECT_EQ(p.read(*group, childId(k)), p.read(*own, childId(CHILDID_SELF)));
            }
            // A reader says whether it can go there.
            VARIANT state{};
            ASSERT_EQ(group->get_accState(childId(k), &state), S_OK);
            EXPECT_TRUE(state.lVal & STATE_SYSTEM_FOCUSABLE) << state.lVal;
            own->Release();
            ++buttons;
        }
    }
    EXPECT_GT(buttons, 0);
}

TEST_F(GroupAccessibleTest, AnIdThatNamesNoButtonIsRefused) {
    readGroups();
    IAccessible& group = *groups_.front();
    LONG count = 0;
    ASSERT_EQ(group.get_accChildCount(&count), S_OK);
    VARIANT nothing{};
    nothing.vt = VT_EMPTY;
    // One past the last child (with 3 buttons, id 4), a negative id, and a variant that holds no
    // number at all.
    for (const VARIANT& id : {childId(count + 1), childId(-1), nothing}) {
        SCOPED_TRACE(id.vt == VT_I4 ? std::to_string(id.lVal) : "empty");
        for (const Property& p : properties) {
            SCOPED_TRACE(p.name);
            const std::wstring heard = p.read(group, id);
            EXPECT_EQ(heard.substr(0, heard.find(L' ')),
                      std::to_wstring(static_cast<unsigned long>(E_INVALIDARG)));
        }
        IDispatch* child = nullptr;
        EXPECT_EQ(group.get_accChild(id, &child), E_INVALIDARG);
        // Starting from null, this shows that a refused call hands out no object that would need
        // releasing.
        EXPECT_EQ(child, nullptr);
    }
}

} // namespace
