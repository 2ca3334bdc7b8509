# Draws the program's icon, packaging/Brindlewoodcraft5.png: a small
# clustered heat map, green to red as the program draws by default, under
# its column dendrogram.
# Run from the project's folder: Rscript scripts/make_icon.R
suppressMessages(library(gplots))
set.seed(5)
m <- matrix(rnorm(36), 6) + outer(c(2, 2, 1, -1, -2, -2), c(1, 1, 1, -1, -1, -1))
png("packaging/Brindlewoodcraft5.png", width = 64, height = 64, bg = "transparent", pointsize = 4)
layout(matrix(1:2, 2), heights = c(1, 3))
par(mar = c(0, 2.2, 1, 2.2))
plot(as.dendrogram(hclust(dist(t(m)))), leaflab = "none", axes = FALSE, lwd = 4)
par(mar = c(1, 1, 0, 1))
image(t(m[nrow(m):1, ]), col = colorpanel(64, "green", "red"), axes = FALSE)
invisible(dev.off())
