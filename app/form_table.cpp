/*
 * Keeps one slot per described window and turns clicks into handler calls. A click finds its slot,
 * then its binding, and the handler acts back on the table through a HandlerContext. Opening fills
 * a slot and closing empties it, while the closed window waits in unloaded_ until the outermost
 * click returns. Once ended_ is set, later requests to show, unload, end or click do nothing.
 */
#include "app/form_table.h"

namespace quillora::app {

void HandlerContext::show(std::string_view window) { table_.show(window); }
void HandlerContext::unloadSelf() { table_.unload(self_.name()); }
void HandlerContext::end() { table_.end(); }

void HandlerContext::setCaption(std::string_view control, ui::Caption text) {
    // A handler only changes its own window, and only while it is open.
    if (table_.ended() || table_.live(self_.name()) != &self_)
        return;
    // The window system is told only when the control exists and self_ reports the caption as set.
    if (const auto i = self_.find(control); i && self_.setCaption(control, text))
        table_.windowSystem_.captionChanged(self_, *i);
}

FormTable::FormTable(std::span<const WindowEntry> entries, WindowSystem& windowSystem)
    : windowSystem_(windowSystem) {
    slots_.reserve(entries.size());
    // Slots point into `entries`, so that array must outlive the table.
    for (const WindowEntry& e : entries)
        slots_.push_back(Slot{&e, nullptr});
}

FormTable::~FormTable() = default;

void FormTable::start() {
    if (!slots_.empty())
        show(slots_.front().entry->description->name);
}

FormTable::Slot* FormTable::slot(std::string_view window) {
    for (Slot& s : slots_)
        if (s.entry->description->name == window)
            return &s;
    return nullptr;
}

const FormTable::Slot* FormTable::slot(std::string_view window) const {
    return const_cast<FormTable*>(this)->slot(window);
}

ui::LiveWindow* FormTable::live(std::string_view window) const {
    const Slot* s = slot(window);
    return s ? s->live.get() : nullptr;
}

std::vector<std::string_view> FormTable::openWindows() const {
    std::vector<std::string_view> names;
    for (const Slot& s : slots_)
        if (s.live)
            names.push_back(s.live->name());
    return names;
}

void FormTable::show(std::string_view window) {
    Slot* s = slot(window);
    if (ended_ || !s)
        return;
    if (s->live) {
        windowSystem_.raise(*s->live);
        return;
    }
    // The slot is filled before open(), so an event arriving during it already finds the window
    // live.
    s->live = std::make_unique<ui::LiveWindow>(*s->entry->description);
    windowSystem_.open(*s->live);
}

void FormTable::unload(std::string_view window) {
    if (Slot* s = slot(window); s && s->live && !ended_)
        unload(*s);
}

void FormTable::unload(Slot& s) {
    // close() comes first because add() destroys the window at once outside a click. The move
    // empties the slot, so with two windows open the loop finds the other and returns; with one,
    // it falls through to quit().
    windowSystem_.close(*s.live);
    unloaded_.add(std::move(s.live));
    for (const Slot& other : slots_)
        if (other.live)
            return;
    // No window is left: the program is over.
    ended_ = true;
    windowSystem_.quit();
}

void FormTable::end() {
    if (ended_)
        return;
    // Set before the closing loop, so a call coming back from close() changes nothing and quit()
    // is not repeated.
    ended_ = true;
    for (Slot& s : slots_)
        if (s.live) {
            windowSystem_.close(*s.live);
            unloaded_.add(std::move(s.live));
        }
    windowSystem_.quit();
}

void FormTable::click(std::string_view window, std::string_view control) {
    Slot* s = slot(window);
    if (ended_ || !s || !s->live)
        return;
    for (const HandlerBinding& b : s->entry->handlers) {
        if (b.control != control)
            continue;
        // Declared before the context, so a window that unloads itself outlives both handler and
        // context.
        const ClosedWindows<ui::LiveWindow>::Event event(unloaded_);
        HandlerContext context(*this, *s->live);
        b.click(context);
        return;
    }
}

void FormTable::closeCommand(std::string_view window) { unload(window); }

} // namespace quillora::app
