# hello.cmake: builds the greeter; include() it from a CMakeLists.txt.
# In a comment, add_executable and ${VAR} are only text; so is "quoting".
cmake_minimum_required(VERSION 3.20)

#[[ A bracket comment: if(), "quotes" and
    set(X 1) here are only text. ]]
#[=====[.rst:
A bracket comment with five = closes only at ]=] with five: ]] and ]=] do not.
#]=====]

option(HELLO_LOUD "Greet in capitals" OFF)
set(HELLO_GREETING "Hello" CACHE STRING "The word said first")
set(HELLO_NAMES Ann Bob Eve)
set(HELLO_USAGE [=[
usage: hello NAME...
  A bracket argument: ${not_expanded}, "if" and # stay as they stand.]=])

function(hello_add_greeter name)
  cmake_parse_arguments(ARG "LOUD" "GREETING" "SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_definitions(${name} PRIVATE
    GREETING="${HELLO_GREETING}, ${name}"
    $<$<CONFIG:Debug>:HELLO_DEBUG=1>)
  if(ARG_LOUD OR HELLO_LOUD)
    target_compile_options(${name} PRIVATE -DLOUD)
  endif()
endfunction()

find_package(Threads REQUIRED)
hello_add_greeter(hello SOURCES hello.c)
target_link_libraries(hello PUBLIC Threads::Threads)

foreach(guest IN LISTS HELLO_NAMES)
  message(STATUS "greeting ${guest} from $ENV{HOME}")
  message(STATUS \"${guest}\" is an unquoted argument)
endforeach()

set(HELLO_CHECK "
# define HELLO_VERSION_MAJOR 1
int main(void) { return 0; }")
check_c_source_compiles("${HELLO_CHECK}" HELLO_COMPILES)

if(NOT DEFINED CMAKE_BUILD_TYPE AND NOT HELLO_LOUD)
  set(CMAKE_BUILD_TYPE Release)
endif()
install(TARGETS hello RUNTIME DESTINATION bin)
