# The game client: one static library registered as the QML module "Quellmare".
qm_glob(CLIENT_SOURCES
    ${PROJECT_SOURCE_DIR}/src/core/*.cpp ${PROJECT_SOURCE_DIR}/src/core/*.h
    ${PROJECT_SOURCE_DIR}/src/util/*.cpp ${PROJECT_SOURCE_DIR}/src/util/*.h
    ${PROJECT_SOURCE_DIR}/src/model/*.cpp ${PROJECT_SOURCE_DIR}/src/model/*.h
    ${PROJECT_SOURCE_DIR}/src/ui/*.cpp ${PROJECT_SOURCE_DIR}/src/ui/*.h
    ${PROJECT_SOURCE_DIR}/src/race/*.cpp ${PROJECT_SOURCE_DIR}/src/race/*.h
    ${PROJECT_SOURCE_DIR}/src/world/*.cpp ${PROJECT_SOURCE_DIR}/src/world/*.h
    ${PROJECT_SOURCE_DIR}/src/stable/*.cpp ${PROJECT_SOURCE_DIR}/src/stable/*.h
    ${PROJECT_SOURCE_DIR}/src/breeding/*.cpp ${PROJECT_SOURCE_DIR}/src/breeding/*.h
    ${PROJECT_SOURCE_DIR}/src/items/*.cpp ${PROJECT_SOURCE_DIR}/src/items/*.h
    ${PROJECT_SOURCE_DIR}/src/social/*.cpp ${PROJECT_SOURCE_DIR}/src/social/*.h
    ${PROJECT_SOURCE_DIR}/src/art/*.cpp ${PROJECT_SOURCE_DIR}/src/art/*.h
    ${PROJECT_SOURCE_DIR}/src/app/*.cpp ${PROJECT_SOURCE_DIR}/src/app/*.h)
file(GLOB_RECURSE QML_ABS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/qml/*.qml)
list(SORT QML_ABS)
set(CLIENT_QML "")
foreach(f ${QML_ABS})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
    list(APPEND CLIENT_QML ${rel})
    # A file that declares itself a singleton is registered as one.
    file(STRINGS ${f} pragma REGEX "^pragma Singleton" LIMIT_COUNT 1)
    if(pragma)
        set_source_files_properties(${rel} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
endforeach()

qt_add_library(quellmare_client STATIC)
qt_add_qml_module(quellmare_client
    URI Quellmare
    VERSION 1.0
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Quellmare
    DEPENDENCIES QtQuick
    SOURCES ${CLIENT_SOURCES}
    QML_FILES ${CLIENT_QML}
)
target_include_directories(quellmare_client PUBLIC ${PROJECT_SOURCE_DIR}/src)
# The generated type registrations include each QML type's header by its bare file name.
set(CLIENT_DIRS "")
foreach(f ${CLIENT_SOURCES})
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND CLIENT_DIRS ${d})
endforeach()
list(REMOVE_DUPLICATES CLIENT_DIRS)
target_include_directories(quellmare_client PRIVATE ${CLIENT_DIRS})
target_link_libraries(quellmare_client PUBLIC
    quellmare_platform quellmare_protocol quellmare_server
    Qt6::Core Qt6::Gui Qt6::Quick Qt6::QuickControls2 Qt6::Network Qt6::Svg)
