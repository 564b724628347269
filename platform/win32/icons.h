#pragma once

// The icons' resource numbers, read by icons.rc as well, so only
// preprocessor definitions belong here. The lowest number is the program
// file's icon.
#define QUILLORA_PROGRAM_ICON 1
#define QUILLORA_QUESTION_ICON 2
#define QUILLORA_INFO_ICON 3
