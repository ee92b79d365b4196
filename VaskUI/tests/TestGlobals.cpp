// The program defines the global asset manager; each test executable defines
// its own (null until a test installs one).
class AssetManager;
AssetManager *g_VaskAsset = nullptr;
