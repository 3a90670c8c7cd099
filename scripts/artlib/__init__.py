"""Drawing helpers of scripts/make-art: signed-distance shapes rasterised with soft edges."""
