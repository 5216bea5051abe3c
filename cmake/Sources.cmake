# Sources are globbed so that adding a file needs no CMake edit; CONFIGURE_DEPENDS re-globs on build.
function(qm_glob out)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARGN})
    list(SORT files)
    set(${out} ${files} PARENT_SCOPE)
endfunction()
