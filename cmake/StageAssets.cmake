# Copies the committed assets into the build's data folder, beside the ones the build makes, so
# a build folder holds the whole data set as an install does. Unchanged files are skipped.
file(COPY "${SRC}/" DESTINATION "${DST}" PATTERN README.md EXCLUDE)
