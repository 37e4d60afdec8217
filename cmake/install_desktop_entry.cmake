# Installs the desktop entry with the program's full path in it, so that a menu starts the Lark of
# this prefix even where its bin/ is not on the PATH. Runs at install time, when the prefix is known.
file(READ "${CMAKE_CURRENT_LIST_DIR}/../config/lark.desktop" entry)
set(program "${CMAKE_INSTALL_PREFIX}/bin/lark")
if(program MATCHES "[\"`$\\\\]")
    # Such a path needs the entry's double escaping; the plain name, found on the PATH, will do.
    set(program "lark")
elseif(program MATCHES "[ \t]")
    set(program "\"${program}\"")
endif()
string(REPLACE "\nExec=lark\n" "\nExec=${program}\n" entry "${entry}")
set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/lark.desktop")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${entry}")
