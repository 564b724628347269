#pragma once

#include <QObject>

#include <cstdint>
#include <vector>

class QKeyEvent;

namespace quillora::qt {

// Which keys are held down in the application, to tell a repeat from a new
// press wherever the toolkit does not. On X11 the toolkit looks for the
// press that follows a repeat's release in its queue, and misses it when
// that press has not been read yet; and a key held while one window closes
// and another opens goes on repeating into the new one. A key counts as a
// new press only when it was not held: pressed, and since then neither
// released nor forgotten.
class HeldKeys {
  public:
    // The key's code on the keyboard, or the toolkit's key code for a key
    // that comes with none (made up by the program or a test); the time in
    // milliseconds of the window system, 0 if unknown.
    struct Key {
        std::uint64_t code = 0;
        std::uint64_t time = 0;
    };

    // `serverRepeats`: the X server repeats a held key as a release and a
    // press of the same time, which a real release and a new press never
    // share. Elsewhere the toolkit repeats keys itself and flags them.
    explicit HeldKeys(bool serverRepeats) : serverRepeats_(serverRepeats) {}

    // Whether the press repeats a key held down. `flagged`: the toolkit
    // already reports it as a repeat.
    bool pressed(Key key, bool flagged);
    // A release that the toolkit flags belongs to a repeat: the key stays
    // down.
    void released(Key key, bool flagged);
    // The application lost the keyboard: releases go elsewhere now, so no
    // key counts as held.
    void forget();

    static Key of(const QKeyEvent& event);

  private:
    bool serverRepeats_;
    std::vector<std::uint64_t> held_;
    Key lastRelease_{};
};

// Watches the key events of every window of the application; a press that
// repeats a held key but reaches the window unflagged goes on as a flagged
// copy, so that every control, the toolkit's own among them, sees one press
// per press of the user.
class KeyRepeatFilter : public QObject {
  public:
    KeyRepeatFilter();
    ~KeyRepeatFilter() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    HeldKeys keys_;
};

} // namespace quillora::qt
