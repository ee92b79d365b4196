#pragma once
// The process's one asset manager and the names of the program's databases.
class AssetManager;

extern AssetManager *g_VaskAsset;

extern const char *const COLORRESFILE;
extern const char *const FONTRESFILE;
extern const char *const MESSAGESRESFILE;
// The resource archives' file names begin with it.
extern const char *const APPLICATIONKEY;
