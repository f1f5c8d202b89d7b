#pragma once

#include <QString>

// The per-user directories the program keeps its files in. Each call reads
// the XDG variables afresh so tests can point them at temporary folders.
class StandardDirectories
{
public:
    static QString applicationSupport(); // $XDG_DATA_HOME or ~/.local/share
    static QString caches(); // $XDG_CACHE_HOME or ~/.cache
    static QString configuration(); // $XDG_CONFIG_HOME/zumlitv or ~/.config/zumlitv
    static QString temporary(); // the system's temporary directory
};
