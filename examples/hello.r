# A greeting, and the corners of R's syntax.
#' Roxygen comments document functions.
#' @param who A name.
greet <- function(who = "world") {
  paste0("Hello, ", who, "! # not a comment")
}

summarise <- function(df, min_n = 10L) {
  if (!is.data.frame(df)) stop("need a data frame", call. = FALSE)
  out <- aggregate(value ~ group, data = df, FUN = mean, na.rm = TRUE)
  out[order(-out$value), , drop = FALSE]
}

set.seed(42)
df <- data.frame(
  group = sample(c("a", "b", 'c'), 100, replace = TRUE),
  value = rnorm(100, mean = 5, sd = 2)
)
res <- summarise(df)

for (i in seq_len(nrow(res))) {
  cat(sprintf("%s: %.2f\n", res$group[i], res$value[i]))
}

x <- c(1, 2.5, 1e-3, 0x1F, 3L, 2i, .5, NA, NaN, Inf)
ok <- is.na(NA_integer_) && !is.null(NULL) || FALSE
colour <- "#3366cc"   # a colour, then a comment
`odd name` <- TRUE
f <- \(x) x^2
path <- r"(C:\temp\new)"

while (TRUE) {
  if (length(x) > 3) break
  x <- c(x, 0)
}
repeat {
  x <- x[-1]
  if (length(x) < 5) break else next
}
kind <- switch(class(x)[1], numeric = "number", character = "text", NULL)
df %>% head() |> print()
