// A module without the plug-in entry points: the registry must skip it.
extern "C" __attribute__((visibility("default"))) int NotAPlugin() { return 1; }
