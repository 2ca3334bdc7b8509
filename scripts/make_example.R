# Makes examples/EXAMPLE.txt from the acute lymphoblastic leukaemia data of
# Bioconductor's ALL package (Debian: r-bioc-all, Artistic-2.0).
# Run from the project's root: Rscript scripts/make_example.R
suppressPackageStartupMessages(library(ALL))
data(ALL)

# 13 B-cell and 13 T-cell samples, in the package's order.
type <- substr(as.character(ALL$BT), 1, 1)
chosen <- c(which(type == "B")[1:13], which(type == "T")[1:13])
expr <- Biobase::exprs(ALL)[, chosen]  # already log2 expression
colnames(expr) <- paste0(type[chosen], "_", colnames(expr))

# The 60 probes whose expression varies most over these samples.
spread <- apply(expr, 1, var)
top <- expr[order(spread, decreasing = TRUE)[1:60], ]

out <- data.frame(probe = rownames(top), round(top, 3), check.names = FALSE)
write.table(out, "examples/EXAMPLE.txt", sep = "\t", quote = FALSE, row.names = FALSE)
