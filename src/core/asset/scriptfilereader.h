#ifndef QUILLON_CORE_SCRIPTFILEREADER_H
#define QUILLON_CORE_SCRIPTFILEREADER_H

// Makes the script engine load files (luaL_loadfile: compiled script code, and the scripts'
// own dofile, loadfile and require) through the virtual file system instead of stdio.
// Called before the framework's states load anything; calling it again changes nothing.
void InstallScriptFileReader();

#endif
