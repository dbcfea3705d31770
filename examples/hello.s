# hello.s: writes a greeting with the write system call (x86-64, AT&T).
# Words such as movq and .text stay grey inside this comment.
	.file	"hello.s"
	.section .rodata
.LC0:
	.string	"hello, world\n"	# a # or ; in a string is text
	.set	LEN, . - .LC0 - 1
msg2:	.ascii	"tab\there \"quoted\"\000"
	.byte	'a, 'b', 0x0a, 0b101, -8

	.text
	.p2align 4
	.globl	main
	.type	main, @function
main:
.LFB0:
	.cfi_startproc
	endbr64
	pushq	%rbp
	movq	%rsp, %rbp
	movl	$1, %edi		# don't write to fd 0
	leaq	.LC0(%rip), %rsi
	movl	$LEN, %edx
	call	write@PLT
	testq	%rax, %rax; js 1f	# two statements on a line
	xorl	%eax, %eax
	popq	%rbp
	ret
1:	movl	$1, %eax
	popq	%rbp
	ret
	.cfi_endproc
.LFE0:
	.size	main, .-main
	/* A block comment: "quotes" and 'c' here are text,
	   and so is # this. */

@ The ARM spelling of a comment, and ARM's immediates:
	.arm
blink:	ldr	r0, =0x50000000		@ base of the port
	movs	r1, #1
	lsls	r1, r1, #17		@ pin 17
	str	r1, [r0, #0x0C]
	b	blink

	.section	.note.GNU-stack,"",@progbits
