/* hello.S: the entry of a program without libc; cpp reads it first,
 * so comments are C's and # lines are the preprocessor's. */
#include <asm/unistd.h>

#define STACK_ALIGN	16
#define EXIT(code)			\
	movl	$(code), %edi;		\
	movl	$__NR_exit, %eax;	\
	syscall

#if defined(__x86_64__)
	.code64
#else
# error "x86-64 only"
#endif

	.section .text, "ax"
	.globl	_start
	.type	_start, @function
_start:
	xorl	%ebp, %ebp		// clear the frame pointer
	andq	$-STACK_ALIGN, %rsp	/* align the stack */
	movl	$1, %edi
	leaq	msg(%rip), %rsi
	movl	$len, %edx
	movl	$__NR_write, %eax
	syscall
	cmpq	$0, %rax
	jl	2f
	EXIT(0)
2:	EXIT(1)
	.size	_start, . - _start

	.data
msg:	.ascii	"hello from _start\n"
	.set	len, . - msg
	.balign	8
counter:
	.quad	0xdeadbeef
