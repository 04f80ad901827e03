// Holds nothing: the target that makes the precompiled Qt headers every library reuses.
