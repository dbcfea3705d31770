! hello.f90: greets each name given on the command line.
! Words such as program, end and .true. stay grey inside this comment.
module greetings
  use, intrinsic :: iso_fortran_env, only: int64, real64, output_unit
  use iso_c_binding, only: c_int, c_char
  implicit none
  private
  public :: greet, max_names

  integer, parameter :: max_names = 16
  integer, parameter :: dp = real64
  real(dp), parameter :: ratio = 2.5e-3_dp, half = 0.5d0
  integer(int64) :: counter = 42_int64
  logical :: loud = .false.

  type, public :: guest
    character(len=:), allocatable :: name
    integer :: visits = 0
  end type guest

contains

  subroutine greet(who, shout)
    type(guest), intent(inout) :: who
    logical, intent(in), optional :: shout
    character(len=*), parameter :: fmt = '(a, ", ", a, "!")'

    who%visits = who%visits + 1
    if (present(shout) .and. shout) then
      write (output_unit, fmt) 'HELLO', who%name   ! a comment after code
    else
      write (output_unit, fmt) "Hello", who%name
    end if
    print *, 'it''s visit', who%visits, "of a ""guest"""
    print *, 'a ! in a string is no comment'
  end subroutine greet

end module greetings

program hello
  use greetings
  implicit none
  integer :: i, n
  type(guest) :: g
  character(len=256) :: arg

  n = command_argument_count()
  if (n == 0) then
    write (*, '(a)') 'usage: hello NAME...'
    error stop 2
  end if
  do i = 1, min(n, max_names)
    call get_command_argument(i, arg)
    g%name = trim(arg)
    call greet(g, shout=mod(i, 2) == 0)
  end do
end program hello
