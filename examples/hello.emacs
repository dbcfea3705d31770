;; .emacs --- an init file is Emacs Lisp  -*- lexical-binding: t; -*-

(setq inhibit-startup-screen t
      make-backup-files nil
      fill-column 80)

(require 'package)
(add-to-list 'package-archives '("melpa" . "https://melpa.org/packages/") t)
(package-initialize)

(use-package magit
  :ensure t
  :bind ("C-x g" . magit-status))

(defun my-c-setup ()
  "Indent C by four; \"linux\" style otherwise."
  (setq c-basic-offset 4))
(add-hook 'c-mode-hook #'my-c-setup)

(global-set-key (kbd "C-c r") 'revert-buffer)   ; reload from disk
(when (display-graphic-p)
  (set-face-attribute 'default nil :height 110))
