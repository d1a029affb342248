if(TARDIMANCER_SANITIZE)
  # Applied to everything built here, so the libraries and their tests share one runtime.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
