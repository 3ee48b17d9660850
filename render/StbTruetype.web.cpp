// The browser build compiles stb's font rasteriser itself (the desktop links Debian's libstb).
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
