# cmake -DSRC=file -DDST=file -P CopyIfExists.cmake: copies SRC to DST when SRC exists and
# differs; does nothing (successfully) while SRC does not exist yet.
if(EXISTS "${SRC}")
  get_filename_component(dst_dir "${DST}" DIRECTORY)
  file(MAKE_DIRECTORY "${dst_dir}")
  file(COPY_FILE "${SRC}" "${DST}" ONLY_IF_DIFFERENT)
endif()
