#pragma once

#include "ui/paint_ops.h"
#include "ui/painter.h"

#include <QEvent>
#include <QSize>

#include <optional>

namespace quillora::qt {

// The toolkit scales logical pixels to the screen, so the layout is always
// at 96 dpi.
constexpr int layoutDpi = ui::logicalDpi;

// What a paint list was made for. A list is made anew when any of it
// changes: a caption (the revision), the resolution, the desktop's colours
// (a palette change) or the faces chosen for the screen (a screen change).
struct PaintKey {
    unsigned revision = 0;
    int dpi = 0;
    ui::SystemColours colours;
    qreal deviceScale = 0;
    QSize size;
    friend bool operator==(const PaintKey&, const PaintKey&) = default;
};

// The key for the screen and palette as they are now.
PaintKey currentKey(unsigned revision, QSize size);

// A palette or screen change: the next paint makes a new list.
bool changesThePaint(const QEvent& event);

// A widget's paint list, kept until its key changes.
class PaintCache {
  public:
    template <class Make> const ui::PaintList& get(const PaintKey& key, Make&& make) {
        if (key_ != key) {
            ops_ = make(key);
            key_ = key;
            ++made_;
        }
        return ops_;
    }
    const ui::PaintList& last() const { return ops_; }
    // How many lists were made so far: what is taken from a list stays
    // good while this stays the same.
    unsigned made() const { return made_; }

  private:
    ui::PaintList ops_;
    std::optional<PaintKey> key_;
    unsigned made_ = 0;
};

} // namespace quillora::qt
