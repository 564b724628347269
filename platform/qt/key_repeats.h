#pragma once

#include <QObject>

#include <cstdint>

namespace quillora::qt {

// Tells the X server's repeats of a held key from new presses, where the
// toolkit does not. The server repeats a key as a release and a press of
// the same time, which a real release and a new press never share; the
// toolkit looks for that press in its queue when the release comes, and
// misses it when the press has not been read yet. The press then came as a
// new one, and a Return held on the welcome window pressed the button of
// the lesson menu that took its place. Such a press goes on to its window
// as a copy flagged as a repeat, so that every control, the toolkit's own
// among them, sees one press per press of the user.
//
// Elsewhere the toolkit repeats keys itself and flags every repeat; on
// Wayland it stops when the window with the key loses the keyboard, so a
// key held into a new window does not repeat there at all.
class KeyRepeatFilter : public QObject {
  public:
    // Watches the application's key events on the X server only, unless
    // told to watch them anywhere.
    explicit KeyRepeatFilter(bool anyPlatform = false);
    ~KeyRepeatFilter() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The last release that the toolkit did not flag: the key's code on
    // the keyboard and the window system's time of it.
    std::uint32_t releasedCode_ = 0;
    std::uint64_t releasedAt_ = 0;
};

} // namespace quillora::qt
