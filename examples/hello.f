C     hello.f: greets each name given on the command line, in the
C     fixed form of FORTRAN 77. A C in column 1 makes a comment line,
*     and so does a star; words such as END stay grey here.
c     Columns 1 to 5 hold labels, column 6 marks a continuation.
      PROGRAM HELLO
      IMPLICIT NONE
      INTEGER MAXN, I, N
      PARAMETER (MAXN = 16)
      DOUBLE PRECISION RATIO
      LOGICAL LOUD
      CHARACTER*64 NAME
      DATA RATIO /2.5D-3/, LOUD /.FALSE./
C
      N = IARGC()
      IF (N .EQ. 0) THEN
         WRITE (*, 900)
         STOP 2
      END IF
      DO 10 I = 1, MIN(N, MAXN)
         CALL GETARG(I, NAME)
         WRITE (*, 910) NAME(1:LNBLNK(NAME)),
     &                  I, RATIO * 1.0E2
   10 CONTINUE
      IF (LOUD) GO TO 20
      WRITE (*, *) 'it''s done'          ! a comment after code
      WRITE (*, *) 'a ! in a string is no comment'
   20 CONTINUE
  900 FORMAT ('usage: hello NAME...')
  910 FORMAT ('Hello, ', A, '! (', I3, ')', F8.3)
      END
