#include "platform/win32/accessible.h"

#include "platform/win32/com_apartment.h"

#include <oleacc.h>

#include <optional>

namespace quillora::win32 {

namespace {

// The accessibility library and COM are loaded when a tool first asks, not
// at start-up: most runs have no such tool.
struct Library {
    decltype(&CreateStdAccessibleObject) createStandard = nullptr;
    decltype(&AccessibleObjectFromWindow) fromWindow = nullptr;
    decltype(&LresultFromObject) toResult = nullptr;
    decltype(&SysAllocString) allocString = nullptr;
};

template <typename Function> Function find(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const Library& library() {
    static const Library loaded = [] {
        Library l;
        // The object is handed over through COM.
        joinComApartment();
        const HMODULE acc = LoadLibraryW(L"oleacc.dll");
        const HMODULE aut = LoadLibraryW(L"oleaut32.dll");
        if (!acc || !aut)
            return l;
        l.createStandard = find<decltype(l.createStandard)>(acc, "CreateStdAccessibleObject");
        l.fromWindow = find<decltype(l.fromWindow)>(acc, "AccessibleObjectFromWindow");
        l.toResult = find<decltype(l.toResult)>(acc, "LresultFromObject");
        l.allocString = find<decltype(l.allocString)>(aut, "SysAllocString");
        return l;
    }();
    return loaded;
}

bool loaded() {
    const Library& l = library();
    return l.createStandard && l.fromWindow && l.toResult && l.allocString;
}

bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

VARIANT childId(LONG id) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

HRESULT putString(const std::wstring& text, BSTR* out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (text.empty())
        return S_FALSE;
    *out = library().allocString(text.c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

// An object that answers as the system's standard object for a window,
// except where a derived class says otherwise.
class Delegating : public IAccessible {
  public:
    Delegating(HWND hwnd, IAccessible* standard) : hwnd_(hwnd), standard_(standard) {}
    Delegating(const Delegating&) = delete;
    Delegating& operator=(const Delegating&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out)
            return E_POINTER;
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) ||
            riid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            standard_->Release();
            delete this;
        }
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(i, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(riid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argument) override {
        return standard_->Invoke(id, riid, locale, flags, params, result, exception, argument);
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return standard_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return standard_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
        return standard_->get_accKeyboardShortcut(child, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

  protected:
    virtual ~Delegating() = default;

    HWND hwnd_; // the tool may hold the object after the window is gone
    IAccessible* standard_;

  private:
    LONG references_ = 1;
};

// Hands an object over as the answer to WM_GETOBJECT.
template <typename Object, typename... Args>
LRESULT answer(HWND hwnd, WPARAM wParam, LPARAM lParam, Args&&... args) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !loaded())
        return 0;
    const Library& l = library();
    IAccessible* standard = nullptr;
    if (FAILED(l.createStandard(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                reinterpret_cast<void**>(&standard))) ||
        !standard)
        return 0;
    auto* object = new Object(hwnd, standard, std::forward<Args>(args)...);
    const LRESULT result = l.toResult(__uuidof(IAccessible), wParam, object);
    // The result holds its own reference where it succeeded.
    object->Release();
    return result;
}

// A windowed control: the standard object for its window, as a push button
// named and described by the source, whose default action presses it (not
// every system's standard object knows the button class: Wine's does not).
class ControlAccessible final : public Delegating {
  public:
    ControlAccessible(HWND hwnd, IAccessible* standard, const AccessibleSource& source,
                      bool example)
        : Delegating(hwnd, standard), source_(source), example_(example) {}

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!isSelf(child))
            return Delegating::get_accName(child, name);
        std::wstring text, description;
        if (!source_.control(hwnd_, text, description))
            return CO_E_OBJNOTCONNECTED;
        return putString(text, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        if (!isSelf(child))
            return Delegating::get_accDescription(child, out);
        std::wstring text, description;
        if (!source_.control(hwnd_, text, description))
            return CO_E_OBJNOTCONNECTED;
        return putString(description, out);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!isSelf(child))
            return Delegating::get_accRole(child, role);
        if (!role)
            return E_POINTER;
        *role = childId(ROLE_SYSTEM_PUSHBUTTON);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!isSelf(child))
            return Delegating::get_accDefaultAction(child, action);
        return putString(L"Press", action);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!isSelf(child))
            return Delegating::accDoDefaultAction(child);
        // Posted, so the button's handler or the page opens from the
        // message loop, not inside the tool's call.
        const UINT press = example_ ? pressExampleMessage : BM_CLICK;
        return PostMessageW(hwnd_, press, 0, 0) ? S_OK : CO_E_OBJNOTCONNECTED;
    }

  private:
    AccessibleSource source_;
    bool example_;
};

// A top-level window's client area: a dialog whose children are the
// window's items in reading order, numbered from 1.
class FormAccessible final : public Delegating {
  public:
    FormAccessible(HWND hwnd, IAccessible* standard, const AccessibleSource& source)
        : Delegating(hwnd, standard), source_(source) {}

    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count)
            return E_POINTER;
        std::vector<AccessibleChild> items;
        if (!source_.items(hwnd_, items))
            return CO_E_OBJNOTCONNECTED;
        *count = static_cast<LONG>(items.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        std::vector<AccessibleChild> items;
        const auto item = find(child, items);
        if (!item)
            return isAnnouncement(child) ? S_FALSE : E_INVALIDARG;
        if (!item->window)
            return S_FALSE; // a simple child, answered here
        return library().fromWindow(item->window, static_cast<DWORD>(OBJID_CLIENT),
                                    __uuidof(IDispatch), reinterpret_cast<void**>(out));
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (isSelf(child))
            return Delegating::get_accName(child, name);
        if (isAnnouncement(child)) {
            std::wstring text;
            if (!source_.announcement(hwnd_, text))
                return CO_E_OBJNOTCONNECTED;
            return putString(text, name);
        }
        std::vector<AccessibleChild> items;
        const auto item = find(child, items);
        return item ? putString(item->name, name) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (isSelf(child))
            return Delegating::get_accDescription(child, description);
        std::vector<AccessibleChild> items;
        const auto item = find(child, items);
        if (!item)
            return isAnnouncement(child) ? putString({}, description) : E_INVALIDARG;
        return putString(item->description, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role)
            return E_POINTER;
        LONG r = ROLE_SYSTEM_DIALOG;
        if (isAnnouncement(child)) {
            r = ROLE_SYSTEM_ALERT;
        } else if (!isSelf(child)) {
            std::vector<AccessibleChild> items;
            const auto item = find(child, items);
            if (!item)
                return E_INVALIDARG;
            r = item->role;
        }
        *role = childId(r);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (isSelf(child))
            return Delegating::get_accState(child, state);
        if (!state)
            return E_POINTER;
        std::vector<AccessibleChild> items;
        const auto item = find(child, items);
        if (!item && !isAnnouncement(child))
            return E_INVALIDARG;
        if (item && item->window)
            return forward(*item, [&](IAccessible& a) { return a.get_accState(self(), state); });
        *state = childId(STATE_SYSTEM_READONLY);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (isSelf(child))
            return Delegating::get_accDefaultAction(child, action);
        std::vector<AccessibleChild> items;
        const auto item = find(child, items);
        if (item && item->window)
            return forward(*item,
                           [&](IAccessible& a) { return a.get_accDefaultAction(self(), action); });
        return putString({}, action);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (isSelf(child))
            return Delegating::accDoDefaultAction(child);
        std::vector<AccessibleChild> items;
        const auto item = find(child, items);
        if (item && item->window)
            return forward(*item, [&](IAccessible& a) { return a.accDoDefaultAction(self()); });
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        if (isSelf(child))
            return Delegating::accLocation(left, top, width, height, child);
        if (!left || !top || !width || !height)
            return E_POINTER;
        std::vector<AccessibleChild> items;
        const auto item = find(child, items);
        if (!item)
            return isAnnouncement(child) ? S_FALSE : E_INVALIDARG;
        POINT corner{item->box.left, item->box.top};
        ClientToScreen(hwnd_, &corner);
        *left = corner.x;
        *top = corner.y;
        *width = item->box.right - item->box.left;
        *height = item->box.bottom - item->box.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        if (!child)
            return E_POINTER;
        std::vector<AccessibleChild> items;
        if (!source_.items(hwnd_, items))
            return CO_E_OBJNOTCONNECTED;
        POINT p{x, y};
        ScreenToClient(hwnd_, &p);
        // The windowed controls lie in front of the painted items.
        const AccessibleChild* hit = nullptr;
        for (const AccessibleChild& item : items)
            if (PtInRect(&item.box, p) && (!hit || (item.window && !hit->window)))
                hit = &item;
        if (!hit)
            return Delegating::accHitTest(x, y, child);
        return place(items, static_cast<std::size_t>(hit - items.data()), child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        if (!end)
            return E_POINTER;
        end->vt = VT_EMPTY;
        std::vector<AccessibleChild> items;
        if (!source_.items(hwnd_, items))
            return CO_E_OBJNOTCONNECTED;
        const auto count = static_cast<LONG>(items.size());
        LONG to = 0;
        if (isSelf(start)) {
            if (direction == NAVDIR_FIRSTCHILD)
                to = 1;
            else if (direction == NAVDIR_LASTCHILD)
                to = count;
            else
                return Delegating::accNavigate(direction, start, end);
        } else {
            if (start.vt != VT_I4 || start.lVal < 1 || start.lVal > count)
                return E_INVALIDARG;
            if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT)
                to = start.lVal + 1;
            else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP ||
                     direction == NAVDIR_LEFT)
                to = start.lVal - 1;
        }
        if (to < 1 || to > count)
            return S_FALSE;
        return place(items, static_cast<std::size_t>(to - 1), end);
    }

  private:
    static VARIANT self() { return childId(CHILDID_SELF); }
    static bool isAnnouncement(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == announcementChild;
    }

    // The item a child id names, or nullopt.
    std::optional<AccessibleChild> find(const VARIANT& child, std::vector<AccessibleChild>& items) {
        if (child.vt != VT_I4 || child.lVal < 1 || !source_.items(hwnd_, items) ||
            static_cast<std::size_t>(child.lVal) > items.size())
            return std::nullopt;
        return items[static_cast<std::size_t>(child.lVal - 1)];
    }

    // A child as a tool takes it: the control's own object where it is a
    // window, its number otherwise.
    static HRESULT place(const std::vector<AccessibleChild>& items, std::size_t at, VARIANT* out) {
        IDispatch* object = nullptr;
        if (items[at].window &&
            SUCCEEDED(library().fromWindow(items[at].window, static_cast<DWORD>(OBJID_CLIENT),
                                           __uuidof(IDispatch),
                                           reinterpret_cast<void**>(&object))) &&
            object) {
            out->vt = VT_DISPATCH;
            out->pdispVal = object;
            return S_OK;
        }
        *out = childId(static_cast<LONG>(at + 1));
        return S_OK;
    }

    // Asks a windowed child's own object.
    template <typename Call> static HRESULT forward(const AccessibleChild& item, Call call) {
        IAccessible* object = nullptr;
        if (FAILED(library().fromWindow(item.window, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object))) ||
            !object)
            return CO_E_OBJNOTCONNECTED;
        const HRESULT result = call(*object);
        object->Release();
        return result;
    }

    AccessibleSource source_;
};

} // namespace

LRESULT formAccessible(HWND form, WPARAM wParam, LPARAM lParam, const AccessibleSource& source) {
    return answer<FormAccessible>(form, wParam, lParam, source);
}

LRESULT buttonAccessible(HWND button, WPARAM wParam, LPARAM lParam,
                         const AccessibleSource& source) {
    return answer<ControlAccessible>(button, wParam, lParam, source, false);
}

LRESULT exampleObjectAccessible(HWND example, WPARAM wParam, LPARAM lParam,
                                const AccessibleSource& source) {
    return answer<ControlAccessible>(example, wParam, lParam, source, true);
}

void notifyNameChange(HWND form, std::size_t child) {
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, form, OBJID_CLIENT, static_cast<LONG>(child + 1));
}

void notifyDescriptionChange(HWND control) {
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

void notifyAlert(HWND form) {
    NotifyWinEvent(EVENT_SYSTEM_ALERT, form, OBJID_CLIENT, announcementChild);
}

} // namespace quillora::win32
