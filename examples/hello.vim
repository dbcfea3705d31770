" hello.vim: greets the name under the cursor.
" Comments start with a double quote; so do strings: which one a " after
" code is, the rules tell by whether another " follows on the line.
if exists('g:loaded_hello') || &compatible
  finish
endif
let g:loaded_hello = 1

let s:greeting = get(g:, 'hello_greeting', "Hello")  " the word to greet with
let s:count = 0

function! s:Greet(name) abort
  let s:count += 1
  if a:name =~# '^\s*$'
    echohl WarningMsg | echo "no name here" | echohl None
    return
  endif
  echo s:greeting . ', ' . a:name . "!\t(" . s:count . ')'
endfunction

" A quoted string holding a quote: 'it''s' and "say \"hi\"".
let s:quotes = ['it''s', "say \"hi\""]

command! -nargs=? Hello call s:Greet(<q-args>)
nnoremap <silent> <Leader>h :<C-U>call <SID>Greet(expand('<cword>'))<CR>

augroup hello
  autocmd!
  autocmd BufWritePost *.txt silent! call s:Greet(expand('%:t'))
augroup END

for name in ['world', 'vim']
  call s:Greet(name)
endfor

" Patterns between slashes read as strings.
syntax match helloName /\<[A-Z][a-z]\+\>/ contained
syntax region helloQuote start=/"/ skip=/\\"/ end=/"/
highlight helloName guifg=#ffaf00 ctermfg=214 gui=bold
silent! execute 'normal! gg'
set shiftwidth=2 " two columns; don't use tabs

" Code in another language stays plain; a heredoc of text is a string.
lua << EOF
print("hello from Lua") -- a " here is no comment
EOF
let s:help =<< trim END
  Hello: greets "you".
END
