#include "VaskAsset.h"

// Set up by start-up; null until then.
AssetManager *g_VaskAsset = nullptr;

const char *const COLORRESFILE = "vask_colours.txt";
const char *const FONTRESFILE = "vask_fonts.txt";
const char *const MESSAGESRESFILE = "english_tooltips.txt";
const char *const APPLICATIONKEY = "VG01";
