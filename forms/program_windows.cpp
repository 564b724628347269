#include "forms/forms.h"

namespace quillora::forms {

std::span<const app::WindowEntry> programWindows() {
    // The lesson windows have no handlers: nothing in them but the example
    // object reacts to the user, and that is the object's own behaviour.
    static const app::WindowEntry entries[] = {
        form1Entry,        form2Entry,   {&introduction, {}}, {&starting, {}},
        {&continuing, {}}, {&links, {}}, {&text, {}},         {&optimize, {}},
    };
    return entries;
}

} // namespace quillora::forms
