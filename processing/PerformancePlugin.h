#pragma once
// The loader of the optional performance library. Its one instance lives in
// static storage and loads the library while static objects are constructed,
// before main runs; it frees the library again when the process exits.

class PerformancePlugin {
 public:
  PerformancePlugin();
  ~PerformancePlugin();
  PerformancePlugin(const PerformancePlugin &) = delete;
  PerformancePlugin &operator=(const PerformancePlugin &) = delete;

  // Loads the library from the executable's directory and fills the plug-in
  // table, one line per entry the library lacks and an info line after every
  // successful load. Without the library it does nothing and prints nothing.
  void Load();
  // Frees the library if one is loaded; the table keeps its contents.
  void Unload();

  // Handle of the loaded library; null while nothing is loaded.
  void *pluginModule = nullptr;
};
