# hello.m4 - a macro to find the hello library.   -*- Autoconf -*-
# serial 3

dnl HELLO_CHECK([MIN-VERSION], [ACTION-IF-FOUND], [ACTION-IF-NOT-FOUND])
dnl ---------------------------------------------------------------------
dnl Looks for libhello of at least MIN-VERSION; don't call it twice.
AC_DEFUN([HELLO_CHECK],
[AC_REQUIRE([PKG_PROG_PKG_CONFIG])dnl
m4_define([_hello_min], m4_default([$1], [1.2]))
AC_ARG_WITH([hello],
  [AS_HELP_STRING([--with-hello=DIR], [where libhello is installed])],
  [hello_dir="$withval"], [hello_dir=no])

if test "x$hello_dir" != xno; then
  HELLO_CFLAGS="-I${hello_dir}/include"
  HELLO_LIBS="-L$hello_dir/lib -lhello"
else
  PKG_CHECK_MODULES([HELLO], [hello >= _hello_min], [found=yes], [found=no])
fi

case $host_os in
  mingw*) HELLO_LIBS="$HELLO_LIBS -lws2_32" ;;
esac

AS_IF([test "x$found" = xyes],
  [AC_DEFINE([HAVE_HELLO], [1], [Define to 1 if libhello is found.])
   $2],
  [m4_default([$3], [AC_MSG_ERROR([libhello _hello_min or later is needed; it's at hello.example.org])])])
AC_SUBST([HELLO_CFLAGS])
AC_SUBST([HELLO_LIBS])
])# HELLO_CHECK

dnl Plain m4 works too: define(`GREETING', `Hello')
define(`GREETING', `Hello, $1!')dnl
ifdef(`GREETING', `GREETING(world)', `no greeting')
